#pragma once

#include "platform/tntstringlist.h"

#include <QStringView>

#include <vector>

// The lookup's and the search's answers found the plain, slow way, as they were first described,
// to check the program's faster ways against.
namespace lookup::reference {

// The narrowing of lookup::narrow() made as passes for each prefix length from 2 to the length of
// n, each pass going through the range c..d from c.
int narrowByPasses(const TTntStringList& items, int c, int d, QStringView n);

// The hits of SearchIndex::findHits() found entry by entry, in list order.
std::vector<bool> findHitsOneByOne(const TTntStringList& terms, const TTntStringList& translations, QStringView needle);

} // namespace lookup::reference
