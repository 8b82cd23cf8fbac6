#include "cli.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/entryline.h"
#include "export.h"
#include "lookup/fulltextsearch.h"
#include "lookup/incrementallookup.h"
#include "lookup/searchrun.h"
#include "platform/errors.h"
#include "platform/exactsearch.h"
#include "platform/fileerrors.h"
#include "platform/process.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <functional>
#include <map>

namespace bilimordic {
namespace {

const QString kUsage =
    QStringLiteral("Usage: bilimor-dic COMMAND ARGUMENTS\n"
                   "\n"
                   "Commands:\n"
                   "  pack SOURCE OUT.dic   scramble a text file (any encoding) into a dictionary file\n"
                   "  unpack IN.dic OUT     unscramble a dictionary file back into its text file\n"
                   "  list DIR              load DIR/Bilimor.dic and DIR/Термины пользователя.txt as the\n"
                   "                        viewer does and print every entry as term|translation\n"
                   "  lookup DIR TEXT [--view]\n"
                   "                        load DIR as the viewer does, type TEXT into its empty lookup\n"
                   "                        edit and print the entry that gets selected; with --view, also\n"
                   "                        print the list's top row and its selection, each as 'top: '\n"
                   "                        or 'selected: ', then the item's index (from 0) and its term,\n"
                   "                        or 'none'\n"
                   "  search DIR TEXT       load DIR as the viewer does and print, in list order, every\n"
                   "                        entry whose term or translation holds TEXT, case aside and\n"
                   "                        е and ё taken as one letter\n"
                   "  export DIR [--stardict OUTDIR] [--dsl FILE]\n"
                   "                        load DIR as the viewer does and write its entries as a StarDict\n"
                   "                        dictionary (OUTDIR/bilimor.ifo, .idx, .dict), as a DSL source\n"
                   "                        (UTF-16LE), or both; an entry that a format cannot hold is\n"
                   "                        named on stderr, left out, and gives 2\n"
                   "  --help                show this help\n"
                   "\n"
                   "Output is UTF-8, one entry a line; the TABs that separate translation lines are kept.\n"
                   "Exit status: 0 on success, 1 when lookup selects no entry or search finds none (or its\n"
                   "text is shorter than 2 characters), 2 when a dictionary or file cannot be read or\n"
                   "written, 64 for a usage error. A user terms file that cannot be read whole is\n"
                   "reported and gives 2, and what could be loaded is printed all the same. A write that\n"
                   "fails on any output, standard output included (a full disk, /dev/full), gives a\n"
                   "message and 2, whatever the command found.\n");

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
    dictionaryfile::scramble(bytes.data(), bytes.size());
    QString reason;
    if (!writeWhole(args.at(1), bytes, &reason)) {
        err << "bilimor-dic: cannot write " << args.at(1) << ": " << reason << Qt::endl;
        return kExitFailure;
    }
    return kExitOk;
}

// Loads the dictionary of folder as the viewer does, its message boxes written to the error
// stream; false after the failure has been reported.
bool load(DictionaryStore& store, QTextStream& err)
{
    const LoadResult result = store.load_dic(true);
    for (const LoadMessage& message : result.messages) {
        QString plain = message.text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        err << message.caption << ": " << process::shownText(plain) << Qt::endl;
    }
    if (result.failure)
        err << "bilimor-dic: the dictionary could not be loaded: " << process::shownText(result.failure->message)
            << Qt::endl;
    return result.outcome == LoadResult::Outcome::Loaded;
}

// The viewer goes on without a user terms file that it cannot read whole (the load has said so);
// a check of what it lists fails all the same.
int unlessUserTermsLost(const DictionaryStore& store, int status)
{
    return store.userTerms() == UserTermsState::Read ? status : kExitFailure;
}

void printEntry(const DictionaryStore& store, qsizetype i, QTextStream& out)
{
    out << entryline::compose(store.TermList().at(i), store.TranslationList().at(i)) << '\n';
}

int listEntries(const QStringList& args, QTextStream& out, QTextStream& err)
{
    DictionaryStore store(args.at(0));
    if (!load(store, err))
        return kExitFailure;
    for (qsizetype i = 0; i < store.count() && out.status() == QTextStream::Ok; ++i)
        printEntry(store, i, out);
    return unlessUserTermsLost(store, kExitOk);
}

// "top: 12 Закон": a row of the list, or none.
void printRow(const DictionaryStore& store, const char* what, int i, QTextStream& out)
{
    out << what << ": ";
    if (i < 0)
        out << "none";
    else
        out << i << ' ' << store.TermList().at(i);
    out << '\n';
}

int lookUpEntry(const QStringList& args, QTextStream& out, QTextStream& err)
{
    DictionaryStore store(args.at(0));
    if (!load(store, err))
        return kExitFailure;
    // Typed into an empty edit, with nothing selected before and the list at its first row: one
    // change of the text.
    const lookup::Result result =
        lookup::lookUp(args.at(1), store.TermList(), store.letterSections(),
                       [&store](QStringView text) { return ExactSearchIndex::findByScan(store.TermList(), text); });
    using Step = lookup::Result::Step;
    const bool selected = result.step == Step::WholeTerm || (result.step == Step::Narrowed && result.exact);
    if (selected)
        printEntry(store, result.index, out);
    if (args.mid(2).contains(u"--view")) {
        // The top row as the window sets it: a selected item has two rows above it where there
        // are as many, a narrowed or one-letter text's item is the top row itself, and otherwise
        // the list stays where it was.
        int top = 0;
        if (selected)
            top = std::max(0, result.index - 2);
        else if (result.step == Step::OneLetter || result.step == Step::Narrowed)
            top = result.index;
        printRow(store, "top", top, out);
        printRow(store, "selected", selected ? result.index : -1, out);
    }
    out.flush();
    return unlessUserTermsLost(store, selected ? kExitOk : kExitNotFound);
}

int searchEntries(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const QString& text = args.at(1);
    // The viewer's own messages for a text too short to search for.
    if (const std::optional<QString> refusal = lookup::searchRefusal(text)) {
        err << *refusal << Qt::endl;
        return kExitNotFound;
    }
    DictionaryStore store(args.at(0));
    if (!load(store, err))
        return kExitFailure;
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

// Writes the entries of store in the formats that options ask for: "--stardict" OUTDIR, "--dsl" FILE.
int exportEntries(const QStringList& args, QTextStream&, QTextStream& err)
{
    DictionaryStore store(args.at(0));
    if (!load(store, err))
        return kExitFailure;
    std::vector<dictexport::Entry> entries;
    entries.reserve(size_t(store.count()));
    for (qsizetype i = 0; i < store.count(); ++i)
        entries.push_back({store.TermList().at(i), store.TranslationList().at(i)});

    int status = kExitOk;
    auto reportOmitted = [&](const char* format, const QList<dictexport::Omission>& omitted) {
        for (const dictexport::Omission& o : omitted)
            err << "bilimor-dic: " << format << ": left out entry " << o.index << " '" << store.TermList().at(o.index)
                << "': " << o.reason << Qt::endl;
        if (!omitted.isEmpty())
            status = kExitFailure;
    };
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& target = args.at(i + 1);
        QString reason;
        if (args.at(i) == u"--stardict") {
            const dictexport::StarDictFiles files = dictexport::starDict(entries);
            reportOmitted("StarDict", files.omitted);
            if (!dictexport::writeStarDict(target, files, &reason)) {
                err << "bilimor-dic: " << reason << Qt::endl;
                return kExitFailure;
            }
        } else {
            const dictexport::DslSource source = dictexport::dsl(entries);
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
    std::function<int(const QStringList&, QTextStream&, QTextStream&)> run;
    // Options that may stand anywhere among the arguments; those given follow the arguments.
    QStringList options = {};
    // Options that take the argument after them, each given at most once; at least one is needed
    // where there are any. Those given follow the arguments, each with its value.
    QStringList valueOptions = {};
};

int runCommand(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.isEmpty())
        return usageError(err, QStringLiteral("no command given."));
    if (args.first() == u"--help" || args.first() == u"-h" || args.first() == u"help") {
        out << kUsage;
        return kExitOk;
    }

    const std::map<QString, Command> commands = {
        {QStringLiteral("pack"), {2, [](const auto& a, auto&, auto& e) { return scrambleFile(a, e); }}},
        {QStringLiteral("unpack"), {2, [](const auto& a, auto&, auto& e) { return scrambleFile(a, e); }}},
        {QStringLiteral("list"), {1, listEntries}},
        {QStringLiteral("lookup"), {2, lookUpEntry, {QStringLiteral("--view")}}},
        {QStringLiteral("search"), {2, searchEntries}},
        {QStringLiteral("export"), {1, exportEntries, {}, {QStringLiteral("--stardict"), QStringLiteral("--dsl")}}},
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
    if (rest.size() != command->second.argumentCount)
        return usageError(
            err, QStringLiteral("'%1' takes %2 argument(s).").arg(args.first()).arg(command->second.argumentCount));
    return command->second.run(rest + options, out, err);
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

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    return checkOutput(runCommand(args, out, err), out, err);
}

} // namespace bilimordic
