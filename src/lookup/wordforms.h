#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class Hunspell;

// The dictionary forms of Russian words, as Hunspell and its Russian dictionary give them: the
// analyser that office programs and desktop dictionaries use. Without that dictionary nothing is
// recognised, and the program runs as it does without forms.
//
// A Hunspell object may be used by one thread at a time: each thread that reduces words makes its
// own WordForms.
namespace lookup {

// The environment variable that names another Hunspell dictionary: its .dic or .aff file, its
// path without the extension, or a folder that holds ru_RU.dic and ru_RU.aff.
inline constexpr char kHunspellVariable[] = "BILIMOR_HUNSPELL";

// The Russian Hunspell dictionary to use, as a path without its extension: the one that
// BILIMOR_HUNSPELL names, else ru_RU in the hunspell folder of each system data folder
// (XDG_DATA_DIRS, /usr/share). Empty when there is none.
QString findRussianHunspell();

class WordForms
{
public:
    // The dictionary at dictionaryBase (a path without .dic/.aff); an empty or wrong path gives
    // forms that recognise nothing.
    explicit WordForms(const QString& dictionaryBase = findRussianHunspell());
    ~WordForms();
    WordForms(const WordForms&) = delete;
    WordForms& operator=(const WordForms&) = delete;

    // Whether a dictionary was loaded.
    bool isValid() const { return m_hunspell != nullptr; }
    QString dictionaryBase() const { return m_base; }

    // The dictionary forms of a word, lower-cased: Hunspell's stems ("законодательства" gives
    // законодательство; "стали" сталь and стать). A word that Hunspell does not know and that
    // ends as a declined adjective does ("кыргызской") gets the masculine nominatives that the
    // regular endings could come from (кыргызский among them).
    QStringList lemmas(QStringView word) const;

    // Hunspell's suggestions for a word it does not know, as it orders them; none for a word it
    // knows.
    QStringList suggestions(QStringView word) const;

private:
    std::string encoded(QStringView word) const;
    QString decoded(const std::string& word) const;

    QString m_base;
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};

// The nominatives of an adjective in every gender and the plural, from its masculine form
// ("уголовный" gives уголовный, уголовная, уголовное, уголовные; "русский" русский, русская,
// русское, русские); nothing for a word that is no such adjective.
QStringList adjectiveGenders(QStringView masculine);

// The masculine nominatives that a declined adjective could come from, by the regular endings:
// its stem with -ый, -ий and -ой ("кыргызских" gives кыргызскый, кыргызский, кыргызской, of which
// the term list will hold the right one); nothing for a word without such an ending.
QStringList adjectiveNominatives(QStringView declined);

} // namespace lookup
