#include "cli.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/entryline.h"
#include "dictionary/filelocations.h"
#include "export.h"
#include "lookup/exactsearchindex.h"
#include "lookup/fulltextsearch.h"
#include "lookup/incrementallookup.h"
#include "lookup/indexeddictionary.h"
#include "lookup/searchrun.h"
#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/process.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace bilimordic {
namespace {

const QString kUsage =
    QStringLiteral("Usage: bilimor-dic COMMAND ARGUMENTS\n"
                   "\n"
                   "Commands:\n"
                   "  pack SOURCE OUT.dic   scramble a text file (any encoding) into a dictionary file\n"
                   "  unpack IN.dic OUT     unscramble a dictionary file back into its text file\n"
                   "  list [DIR] [--ky]     load DIR/Bilimor.dic and DIR/Термины пользователя.txt as the\n"
                   "                        viewer does and print every entry as term|translation\n"
                   "  lookup [DIR] TEXT [--view] [--suggest] [--ky]\n"
                   "                        load DIR as the viewer does, type TEXT into its empty lookup\n"
                   "                        edit and print the entry that gets selected (an inflected form,\n"
                   "                        a text typed in the Latin layout: the term it means); with\n"
                   "                        --view, also print the list's top row and its selection, each\n"
                   "                        as 'top: ' or 'selected: ', then the item's index (from 0) and\n"
                   "                        its term, or 'none', and how a meant term was found ('meant: ');\n"
                   "                        with --suggest, print instead the terms offered for a\n"
                   "                        mistyped TEXT, nearest first\n"
                   "  search [DIR] TEXT     load DIR as the viewer does and print, in list order, every\n"
                   "                        entry whose term or translation holds TEXT, case aside and\n"
                   "                        е and ё taken as one letter\n"
                   "  export [DIR] [--stardict OUTDIR] [--dsl FILE] [--ky]\n"
                   "                        load DIR as the viewer does and write its entries as a StarDict\n"
                   "                        dictionary (OUTDIR/bilimor.ifo, .idx, .dict), as a DSL source\n"
                   "                        (UTF-16LE), or both; an entry that a format cannot hold is\n"
                   "                        named on stderr, left out, and gives 2\n"
                   "  gloss [DIR] [FILE|-] [--counts]\n"
                   "                        load DIR as the viewer does and print, in list order, every\n"
                   "                        entry whose term occurs in the text of FILE (standard input\n"
                   "                        for '-' or without FILE; any encoding that the viewer reads),\n"
                   "                        inflected or not, as list prints it: a dictionary of its own\n"
                   "                        for pack; where terms overlap, the longest counts; with\n"
                   "                        --counts, each line begins with how often the term occurs and\n"
                   "                        the text as it first stood there, each followed by a TAB\n"
                   "  --ky                  with list, lookup and export: the viewer's Kyrgyz→Russian list\n"
                   "                        in place of the Russian one, each entry a Kyrgyz headword and\n"
                   "                        the Russian terms it translates, each after the label of its\n"
                   "                        line, as headword|term<TAB>(юр.) term; export --ky writes\n"
                   "                        OUTDIR/bilimor-ky.ifo, .idx, .dict\n"
                   "  --help                show this help\n"
                   "\n"
                   "Without DIR, or with '-' in its place, a command reads the two files that the viewer\n"
                   "reads, found as the viewer finds them from where bilimor-dic lies: installed, the\n"
                   "installed dictionary (/usr/share/bilimor/Bilimor.dic from the package) and the user's\n"
                   "own terms (~/.local/share/bilimor/Термины пользователя.txt); in a portable folder, the\n"
                   "two files beside bilimor-dic. lookup and search take one argument as TEXT, two as DIR\n"
                   "and TEXT; gloss takes one argument as FILE, two as DIR and FILE.\n"
                   "\n"
                   "Output is UTF-8, one entry a line; the TABs that separate translation lines are kept.\n"
                   "Exit status: 0 on success, 1 when lookup selects no entry, or search or gloss finds\n"
                   "none (or the text of search is shorter than 2 characters), 2 when a dictionary or file\n"
                   "cannot be read or written, 64 for a usage error. A user terms file that cannot be read\n"
                   "whole is reported and gives 2, and what could be loaded is printed all the same; so is\n"
                   "a text for gloss of which a part cannot be decoded (broken UTF-8, text after a NUL).\n"
                   "A write that fails on any output, standard output included (a full disk, /dev/full),\n"
                   "gives a message and 2, whatever the command found.\n");

// What a command is given besides its arguments.
struct Context
{
    QTextStream& out;
    QTextStream& err;
    // The folder of the bilimor-dic executable, whose layout gives the files read without DIR.
    QString programFolder;
};

// The DIR that stands for the files of the layout, as the viewer finds them.
constexpr QStringView kLayoutFolder = u"-";

int usageError(QTextStream& err, const QString& problem)
{
    err << "bilimor-dic: " << problem << "\n"
        << "Try 'bilimor-dic --help'." << Qt::endl;
    return kExitUsage;
}

// Writes bytes to path. A regular file, or none yet, is replaced whole once all is written; anything
// else (a device such as /dev/null, a pipe) is written to as it is, never replaced by a file.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* reason)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile target(path);
        errno = 0;
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.flush()) {
            *reason = fileerrors::reason(target, errno);
            return false;
        }
        return true;
    }
    QSaveFile target(path);
    errno = 0;
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.flush() ||
        !target.commit()) {
        *reason = fileerrors::reason(target, errno);
        return false;
    }
    return true;
}

int scrambleFile(const QStringList& args, QTextStream& err)
{
    QFile source(args.at(0));
    errno = 0;
    bool read = source.open(QIODevice::ReadOnly);
    QByteArray bytes;
    if (read) {
        bytes = source.readAll();
        read = source.error() == QFileDevice::NoError;
    }
    if (!read) {
        err << "bilimor-dic: cannot read " << args.at(0) << ": " << fileerrors::reason(source, errno) << Qt::endl;
        return kExitFailure;
    }
    dictionary::dictionaryfile::scramble(bytes.data(), bytes.size());
    QString reason;
    if (!writeWhole(args.at(1), bytes, &reason)) {
        err << "bilimor-dic: cannot write " << args.at(1) << ": " << reason << Qt::endl;
        return kExitFailure;
    }
    return kExitOk;
}

// The files that a command reads for its DIR argument: DIR's own two, or for kLayoutFolder those
// that the viewer would read from where bilimor-dic lies.
dictionary::filelocations::FileLocations filesOf(const QString& folder, const Context& context)
{
    if (folder == kLayoutFolder)
        return dictionary::filelocations::locate(context.programFolder);
    return dictionary::filelocations::inFolder(QDir(folder).absolutePath());
}

QString shownPath(const QString& path)
{
    return process::shownText(QDir::toNativeSeparators(path));
}

// bilimor-dic's own message for a missing dictionary. For an explicit DIR it also names the
// files that the command reads without one, which may be what the user was after (the installed
// dictionary and the user's terms lie in two folders).
void reportMissingDictionary(const dictionary::filelocations::FileLocations& files, bool ofLayout,
                             const Context& context)
{
    context.err << "bilimor-dic: Словарь терминов " << shownPath(files.dictionaryPath) << " не найден." << Qt::endl;
    if (!files.alsoSearched.isEmpty())
        context.err << "bilimor-dic: Искали также: " << shownPath(files.alsoSearched) << Qt::endl;
    if (!ofLayout) {
        const dictionary::filelocations::FileLocations layout =
            dictionary::filelocations::locate(context.programFolder);
        context.err << "bilimor-dic: without DIR, or with '-' in its place, the command reads the files that the "
                       "viewer reads: "
                    << shownPath(layout.dictionaryPath) << " and " << shownPath(layout.userTermsPath) << "."
                    << Qt::endl;
    }
}

// Tells what a load of the files of folder (a DIR argument) said, as the viewer's message boxes
// would, on the error stream; false when the load did not complete (that is reported too).
bool reportLoad(const dictionary::LoadResult& result, const dictionary::filelocations::FileLocations& files,
                const QString& folder, const Context& context)
{
    if (result.outcome == dictionary::LoadResult::Outcome::NoDictionaryFile) {
        reportMissingDictionary(files, folder == kLayoutFolder, context);
        return false;
    }
    for (const dictionary::LoadMessage& message : result.messages) {
        QString plain = message.text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        context.err << message.caption << ": " << process::shownText(plain) << Qt::endl;
    }
    if (result.failure)
        context.err << "bilimor-dic: the dictionary could not be loaded: "
                    << process::shownText(result.failure->message) << Qt::endl;
    return result.outcome == dictionary::LoadResult::Outcome::Loaded;
}

// Loads the files of folder (a DIR argument) as the viewer does, its message boxes written to the
// error stream; nothing after the failure has been reported.
std::unique_ptr<dictionary::DictionaryStore> load(const QString& folder, const Context& context)
{
    const dictionary::filelocations::FileLocations files = filesOf(folder, context);
    auto store = std::make_unique<dictionary::DictionaryStore>(files);
    if (!reportLoad(store->load_dic(true), files, folder, context))
        return nullptr;
    return store;
}

// The same with the indexes and the word forms of the viewer's lookup, ready.
std::unique_ptr<lookup::IndexedDictionary> loadIndexed(const QString& folder, const Context& context)
{
    const dictionary::filelocations::FileLocations files = filesOf(folder, context);
    auto indexed = std::make_unique<lookup::IndexedDictionary>(files);
    if (!reportLoad(indexed->load(true), files, folder, context))
        return nullptr;
    indexed->waitForIndexes();
    indexed->waitForWordForms();
    return indexed;
}

// The viewer goes on without a user terms file that it cannot read whole (the load has said so);
// a check of what it lists fails all the same.
int unlessUserTermsLost(const dictionary::DictionaryStore& store, int status)
{
    return store.userTerms() == dictionary::UserTermsState::Read ? status : kExitFailure;
}

void printEntry(const dictionary::DictionaryStore& store, qsizetype i, QTextStream& out)
{
    out << dictionary::entryline::compose(store.TermList().at(i), store.TranslationList().at(i)) << '\n';
}

// The Kyrgyz→Russian list of a loaded dictionary; null, with a message, when it could not be made.
const lookup::ReverseList* kyrgyzListOf(const lookup::IndexedDictionary& loaded, const Context& context)
{
    const std::shared_ptr<const lookup::Indexes> indexes = loaded.readyIndexes();
    if (!indexes) {
        context.err << "bilimor-dic: the Kyrgyz→Russian list could not be made (out of memory?)" << Qt::endl;
        return nullptr;
    }
    return &indexes->kyrgyz; // the loaded dictionary keeps its indexes
}

// "мыйзам|Закон<TAB>(юр.) Мыйзам": a Kyrgyz headword and the Russian terms it translates.
QString kyrgyzEntry(const lookup::IndexedDictionary& loaded, const lookup::ReverseList& list, qsizetype i)
{
    return dictionary::entryline::compose(
        list.headwords().at(i), list.russianOf(loaded.dictionary(), i).join(dictionary::entryline::kLineBreak));
}

int listKyrgyzEntries(const QString& folder, const Context& context)
{
    const std::unique_ptr<lookup::IndexedDictionary> loaded = loadIndexed(folder, context);
    if (!loaded)
        return kExitFailure;
    const lookup::ReverseList* list = kyrgyzListOf(*loaded, context);
    if (!list)
        return kExitFailure;
    for (qsizetype i = 0; i < list->count() && context.out.status() == QTextStream::Ok; ++i)
        context.out << kyrgyzEntry(*loaded, *list, i) << '\n';
    return unlessUserTermsLost(loaded->store(), kExitOk);
}

int listEntries(const QStringList& args, const Context& context)
{
    if (args.contains(u"--ky"))
        return listKyrgyzEntries(args.at(0), context);
    const std::unique_ptr<dictionary::DictionaryStore> store = load(args.at(0), context);
    if (!store)
        return kExitFailure;
    for (qsizetype i = 0; i < store->count() && context.out.status() == QTextStream::Ok; ++i)
        printEntry(*store, i, context.out);
    return unlessUserTermsLost(*store, kExitOk);
}

// "top: 12 Закон": a row of the list, or none.
void printRow(const TTntStringList& items, const char* what, int i, QTextStream& out)
{
    out << what << ": ";
    if (i < 0)
        out << "none";
    else
        out << i << ' ' << items.at(i);
    out << '\n';
}

// The lookup of the Kyrgyz→Russian list, printed as lookUpEntry() prints that of the Russian one.
int lookUpKyrgyz(const lookup::IndexedDictionary& loaded, const QString& text, const QStringList& options,
                 const Context& context)
{
    if (options.contains(u"--suggest")) {
        context.err << "bilimor-dic: --suggest works in the Russian list alone" << Qt::endl;
        return kExitUsage;
    }
    const lookup::ReverseList* list = kyrgyzListOf(loaded, context);
    if (!list)
        return kExitFailure;
    QTextStream& out = context.out;
    const lookup::Result result = list->lookUp(text);
    const int selected = std::max(result.selectedRow(), -1);
    if (selected != -1)
        out << kyrgyzEntry(loaded, *list, selected) << '\n';
    if (options.contains(u"--view")) {
        printRow(list->headwords(), "top", result.topRow() == lookup::Result::kKeep ? 0 : result.topRow(), out);
        printRow(list->headwords(), "selected", selected, out);
    }
    out.flush();
    return unlessUserTermsLost(loaded.store(), selected != -1 ? kExitOk : kExitNotFound);
}

int lookUpEntry(const QStringList& args, const Context& context)
{
    const std::unique_ptr<lookup::IndexedDictionary> loaded = loadIndexed(args.at(0), context);
    if (!loaded)
        return kExitFailure;
    const dictionary::DictionaryStore& store = loaded->store();
    QTextStream& out = context.out;
    const QStringList options = args.mid(2);
    if (options.contains(u"--ky"))
        return lookUpKyrgyz(*loaded, args.at(1), options, context);
    if (options.contains(u"--suggest")) {
        // The terms that the viewer offers for a mistyped text, nearest first.
        for (const lookup::NearTerm& near : loaded->withHunspellSuggestions(args.at(1)).result())
            out << store.TermList().at(near.index) << '\n';
        out.flush();
        return unlessUserTermsLost(store, kExitOk);
    }
    // Typed into an empty edit, with nothing selected before and the list at its first row: one
    // change of the text.
    const lookup::Result result = loaded->lookUp(args.at(1));
    // Nothing was selected before, so a selection that stays is none; the list was at its first row.
    const int selected = std::max(result.selectedRow(), -1);
    if (selected != -1)
        printEntry(store, selected, out);
    if (options.contains(u"--view")) {
        const int top = result.topRow() == lookup::Result::kKeep ? 0 : result.topRow();
        printRow(store.TermList(), "top", top, out);
        printRow(store.TermList(), "selected", selected, out);
        if (!result.hint.isEmpty())
            out << "meant: " << result.hint << '\n';
    }
    out.flush();
    return unlessUserTermsLost(store, selected != -1 ? kExitOk : kExitNotFound);
}

int searchEntries(const QStringList& args, const Context& context)
{
    const QString& text = args.at(1);
    // The viewer's own messages for a text too short to search for.
    if (const std::optional<QString> refusal = lookup::searchRefusal(text)) {
        context.err << *refusal << Qt::endl;
        return kExitNotFound;
    }
    const std::unique_ptr<dictionary::DictionaryStore> loaded = load(args.at(0), context);
    if (!loaded)
        return kExitFailure;
    const dictionary::DictionaryStore& store = *loaded;
    QTextStream& out = context.out;
    const std::vector<bool> hits = lookup::SearchIndex(store.TermList(), store.TranslationList()).findHits(text);
    qsizetype found = 0;
    for (qsizetype i = 0; i < store.count() && out.status() == QTextStream::Ok; ++i) {
        if (hits[static_cast<size_t>(i)]) {
            printEntry(store, i, out);
            ++found;
        }
    }
    return unlessUserTermsLost(store, found > 0 ? kExitOk : kExitNotFound);
}

// The text that gloss reads: a file, or standard input for "-", decoded as the viewer decodes its
// text files (a byte-order mark, UTF-8 without one, or windows-1251). What cannot be decoded of a
// broken UTF-8 text is left out, and *dropped says so. No value, with a message, when the text
// cannot be read.
std::optional<QString> readText(const QString& path, const Context& context, bool* dropped)
{
    const bool standardInput = path == u"-";
    QFile file(standardInput ? QString() : path);
    errno = 0;
    bool read = standardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    textfile::TextDecoder decoder(standardInput ? 0 : file.size(), textfile::BrokenUtf8::CleanLines);
    QByteArray block(256 << 10, Qt::Uninitialized);
    while (read) {
        errno = 0;
        const qint64 got = file.read(block.data(), block.size());
        if (got <= 0) {
            read = got == 0;
            break;
        }
        decoder.feed(QByteArrayView(block.constData(), got));
    }
    if (!read) {
        context.err << "bilimor-dic: cannot read " << (standardInput ? QStringLiteral("the standard input") : path)
                    << ": " << fileerrors::reason(file, errno) << Qt::endl;
        return std::nullopt;
    }
    QString text = decoder.finish();
    *dropped = decoder.droppedText();
    if (*dropped)
        context.err << "bilimor-dic: " << (standardInput ? QStringLiteral("the standard input") : path)
                    << ": a part of the text could not be decoded (broken UTF-8, or text after a NUL) and was "
                       "left out"
                    << Qt::endl;
    return text;
}

// The entries whose terms occur in a text, in list order, as list prints them; with "--counts",
// each after how often it occurs and the text as it first stood there.
int glossText(const QStringList& args, const Context& context)
{
    const std::unique_ptr<lookup::IndexedDictionary> loaded = loadIndexed(args.at(0), context);
    if (!loaded)
        return kExitFailure;
    bool dropped = false;
    const std::optional<QString> text = readText(args.at(1), context, &dropped);
    if (!text)
        return kExitFailure;
    const bool counts = args.contains(u"--counts");
    const std::vector<lookup::GlossTerm> found = loaded->gloss(*text);
    QTextStream& out = context.out;
    for (const lookup::GlossTerm& term : found) {
        if (out.status() != QTextStream::Ok)
            break;
        if (counts)
            out << term.count << '\t' << term.firstForm << '\t';
        printEntry(loaded->store(), term.index, out);
    }
    if (dropped)
        return kExitFailure;
    return unlessUserTermsLost(loaded->store(), found.empty() ? kExitNotFound : kExitOk);
}

// A term as a message names it: a very long one by its first kShownTermLength characters and
// "…", so that the message stays readable. A character beyond the Basic Multilingual Plane
// counts as one and is never cut in two.
constexpr qsizetype kShownTermLength = 80;

QString shownTerm(QStringView term)
{
    qsizetype end = 0;
    for (qsizetype characters = 0; end < term.size(); ++characters) {
        if (characters == kShownTermLength)
            return term.first(end) + u'…';
        end += term.at(end).isHighSurrogate() && end + 1 < term.size() && term.at(end + 1).isLowSurrogate() ? 2 : 1;
    }
    return term.toString();
}

// Writes the entries of store in the formats that options ask for: "--stardict" OUTDIR, "--dsl" FILE.
int exportEntries(const QStringList& args, const Context& context)
{
    const bool kyrgyz = args.contains(u"--ky");
    // The Kyrgyz→Russian entries need the indexes, where that list is made.
    std::unique_ptr<lookup::IndexedDictionary> indexed;
    std::unique_ptr<dictionary::DictionaryStore> loaded;
    if (kyrgyz)
        indexed = loadIndexed(args.at(0), context);
    else
        loaded = load(args.at(0), context);
    if (!indexed && !loaded)
        return kExitFailure;
    const dictionary::DictionaryStore& store = kyrgyz ? indexed->store() : *loaded;
    QTextStream& err = context.err;
    std::vector<dictexport::Entry> entries;
    QStringList kyrgyzTranslations; // the texts that the Kyrgyz entries point into
    const TTntStringList* terms = &store.TermList();
    if (kyrgyz) {
        const lookup::ReverseList* list = kyrgyzListOf(*indexed, context);
        if (!list)
            return kExitFailure;
        terms = &list->headwords();
        kyrgyzTranslations.reserve(list->count());
        for (qsizetype i = 0; i < list->count(); ++i)
            kyrgyzTranslations.append(
                list->russianOf(indexed->dictionary(), i).join(dictionary::entryline::kLineBreak));
        entries.reserve(size_t(list->count()));
        for (qsizetype i = 0; i < list->count(); ++i)
            entries.push_back({list->headwords().at(i), kyrgyzTranslations.at(i)});
    } else {
        entries.reserve(size_t(store.count()));
        for (qsizetype i = 0; i < store.count(); ++i)
            entries.push_back({store.TermList().at(i), store.TranslationList().at(i)});
    }
    const QStringView bookName = kyrgyz ? dictexport::kKyrgyzBookName : dictexport::kBookName;

    int status = kExitOk;
    auto reportOmitted = [&](const char* format, const QList<dictexport::Omission>& omitted) {
        for (const dictexport::Omission& o : omitted)
            err << "bilimor-dic: " << format << ": left out entry " << o.index << " '" << shownTerm(terms->at(o.index))
                << "': " << o.reason << Qt::endl;
        if (!omitted.isEmpty())
            status = kExitFailure;
    };
    const qsizetype first = kyrgyz ? 2 : 1; // the flag stands before the options with values
    for (qsizetype i = first; i + 1 < args.size(); i += 2) {
        const QString& target = args.at(i + 1);
        QString reason;
        if (args.at(i) == u"--stardict") {
            const dictexport::StarDictFiles files = dictexport::starDict(entries, bookName);
            reportOmitted("StarDict", files.omitted);
            if (!dictexport::writeStarDict(target, files, &reason,
                                           kyrgyz ? dictexport::kKyrgyzStarDictBaseName
                                                  : dictexport::kStarDictBaseName)) {
                err << "bilimor-dic: " << reason << Qt::endl;
                return kExitFailure;
            }
        } else {
            const dictexport::DslSource source = dictexport::dsl(entries, bookName);
            reportOmitted("DSL", source.omitted);
            if (!writeWhole(target, source.bytes, &reason)) {
                err << "bilimor-dic: cannot write " << target << ": " << reason << Qt::endl;
                return kExitFailure;
            }
        }
    }
    return unlessUserTermsLost(store, status);
}

struct Command
{
    int argumentCount;
    // Whether the first argument is a folder to load (DIR), which may be left out: the command
    // is then given kLayoutFolder in its place.
    bool loadsFolder;
    std::function<int(const QStringList&, const Context&)> run;
    // Options that may stand anywhere among the arguments; those given follow the arguments.
    QStringList options = {};
    // Options that take the argument after them, each given at most once; at least one is needed
    // where there are any. Those given follow the arguments, each with its value.
    QStringList valueOptions = {};
    // When not empty, the last argument may be left out too (after DIR): it then stands for this.
    QString lastByDefault = {};
};

int runCommand(const QStringList& args, const Context& context)
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given."));
    if (args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        out << kUsage;
        return kExitOk;
    }

    const std::map<QString, Command> commands = {
        {QStringLiteral("pack"), {2, false, [](const auto& a, const auto& c) { return scrambleFile(a, c.err); }}},
        {QStringLiteral("unpack"), {2, false, [](const auto& a, const auto& c) { return scrambleFile(a, c.err); }}},
        {QStringLiteral("list"), {1, true, listEntries, {QStringLiteral("--ky")}}},
        {QStringLiteral("lookup"),
         {2, true, lookUpEntry, {QStringLiteral("--view"), QStringLiteral("--suggest"), QStringLiteral("--ky")}}},
        {QStringLiteral("search"), {2, true, searchEntries}},
        {QStringLiteral("export"),
         {1, true, exportEntries, {QStringLiteral("--ky")}, {QStringLiteral("--stardict"), QStringLiteral("--dsl")}}},
        {QStringLiteral("gloss"), {2, true, glossText, {QStringLiteral("--counts")}, {}, QStringLiteral("-")}},
    };
    const auto command = commands.find(args.first());
    if (command == commands.end())
        return usageError(err, QStringLiteral("unknown command '%1'.").arg(args.first()));
    QStringList rest = args.mid(1);
    QStringList options;
    for (const QString& option : command->second.options) {
        if (rest.removeAll(option) > 0)
            options.append(option);
    }
    for (const QString& option : command->second.valueOptions) {
        const qsizetype at = rest.indexOf(option);
        if (at < 0)
            continue;
        if (at + 1 >= rest.size() || command->second.valueOptions.contains(rest.at(at + 1)))
            return usageError(err, QStringLiteral("%1 needs a value.").arg(option));
        options << option << rest.at(at + 1);
        rest.remove(at, 2);
        if (rest.contains(option))
            return usageError(err, QStringLiteral("%1 is given twice.").arg(option));
    }
    if (!command->second.valueOptions.isEmpty() && options.isEmpty())
        return usageError(
            err, QStringLiteral("'%1' needs %2.").arg(args.first(), command->second.valueOptions.join(u" or ")));
    // Without its DIR, a command that loads a folder has one argument fewer, and reads the files of
    // the layout; one whose last argument has a default may leave that out too.
    const int most = command->second.argumentCount;
    const int least = most - (command->second.loadsFolder ? 1 : 0) - (command->second.lastByDefault.isEmpty() ? 0 : 1);
    if (rest.size() < least || rest.size() > most)
        return usageError(err, least == most ? QStringLiteral("'%1' takes %2 argument(s).").arg(args.first()).arg(most)
                                             : QStringLiteral("'%1' takes %2 %3 %4 argument(s).")
                                                   .arg(args.first())
                                                   .arg(least)
                                                   .arg(most - least == 1 ? u"or" : u"to")
                                                   .arg(most));
    if (rest.size() < most - 1)
        rest.append(command->second.lastByDefault);
    if (rest.size() < most)
        rest.prepend(kLayoutFolder.toString());
    return command->second.run(rest + options, context);
}

// Whatever the command found, output that did not all reach its place (a full disk, /dev/full) is
// a failure: the last of it is written here, and a write that failed on the way is reported.
int checkOutput(int status, QTextStream& out, QTextStream& err)
{
    errno = 0;
    out.flush();
    const int code = errno;
    if (out.status() != QTextStream::Ok) {
        const auto* file = qobject_cast<const QFileDevice*>(out.device());
        err << "bilimor-dic: cannot write the output: "
            << (file ? fileerrors::reason(*file, code) : QStringLiteral("Причина неизвестна.")) << Qt::endl;
        return kExitFailure;
    }
    err.flush();
    return err.status() == QTextStream::Ok ? status : kExitFailure;
}

} // namespace

int run(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programFolder)
{
    const Context context{out, err, programFolder.isEmpty() ? process::programFolder() : programFolder};
    return checkOutput(runCommand(args, context), out, err);
}

} // namespace bilimordic
