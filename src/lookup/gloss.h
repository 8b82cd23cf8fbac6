#pragma once

#include "lookup/incrementallookup.h"

#include <QString>
#include <QStringView>

#include <vector>

// The glossary of a whole text: the terms of the list that occur in it, inflected or not, for the
// translator who pastes a document and wants its terms.
//
// The text is cut into words: runs of letters, a hyphen between two letters kept inside a word
// ("северо-запад"), a combining accent or a soft hyphen inside a word passed over. Everything else
// separates words. Several words make a phrase where only white space, with at most one line
// break, stands between them: punctuation, digits, symbols or a blank line end a phrase, so that
// no term runs across "кодекс. Закон" or from one paragraph into the next.
namespace lookup {

class WordForms;

struct GlossTerm
{
    int index = -1;    // the term's row in the list
    int count = 0;     // how often it occurs in the text
    QString firstForm; // the text as it first stood there ("уголовного кодекса")
};

// The terms of the list that occur in text, in list order: each run of words is matched, inflected
// or not, through the word forms (see findMeant's rules in lookup/meant.h: whole terms letter case
// aside and е/ё as one letter, every combination of each word as written and its Hunspell lemmas,
// adjectives in every gender), the longest term winning where terms overlap ("Уголовный кодекс"
// over "Кодекс"). forms may be null or recognise nothing: then only words as written are matched.
//
// The text is read from left to right: at each word the phrase of most words (up to six) that is
// a term is taken and counted, and the reading goes on after it; where the same phrase makes
// several terms, the first in list order. firstForm holds each run of white space as one space.
//
// Each distinct word is reduced to its forms once, and each distinct phrase looked up once; a
// phrase is only tried as long as its words begin some term of the list, which a table of the
// list's word sequences, made at each call, tells without findWhole.
std::vector<GlossTerm> gloss(QStringView text, const TTntStringList& items, const FindExact& findWhole,
                             const WordForms* forms);

} // namespace lookup
