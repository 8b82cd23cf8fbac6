#pragma once

#include "lookup/incrementallookup.h"

#include <QString>
#include <QStringView>

#include <optional>

// Finding what the user meant when the text typed is no term: the words of a copied text stand
// inflected ("законодательства", "уголовного кодекса"), a copied word brings punctuation along
// ("закона,"), and a text typed with the Latin layout still on reads "pfrjy" for "закон".
namespace lookup {

class WordForms;

// The text without the spaces, punctuation and symbols at its ends: "«закона,»" gives закона.
QString withoutEdges(QStringView typed);

// The text as the same keys give it in the standard Russian layout (ЙЦУКЕН), when it holds Latin
// letters and, beside them, only the signs on the keys of Russian letters ([ ] ; ' , . ` and their
// shifted forms), "/" and "?", and spaces: "pfrjy" gives закон, "Ltgenfn" Депутат. Empty for any
// other text.
QString retypedInRussian(QStringView typed);

// What the user meant, and how it was found, for the hint panel.
struct Meant
{
    int index = -1;
    QString hint; // "законодательства → Законодательство"; empty when the text only lost its edges
};

// The whole term that a text means when the lookup's own steps found none: the text without its
// edges, then its words reduced to their dictionary forms (with forms, of a phrase of up to six
// words, every combination of each word as typed and its forms, an adjective in every gender),
// then the same for the text retyped in the Russian layout. Where several terms are meant, the
// first in list order. findWhole finds a whole term, letter case aside and е and ё as one letter;
// forms may be null or recognise nothing.
std::optional<Meant> findMeant(QStringView typed, const TTntStringList& items, const FindExact& findWhole,
                               const WordForms* forms);

} // namespace lookup
