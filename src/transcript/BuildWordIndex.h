#pragma once

class LTrans;
class LWordIndex;
class LStopWordTable;

// Indexes every word of the transcript's body lines (header, footer and empty lines are left out) into
// `index`, or into the transcript's own index when none is given, skipping the stop words. Returns the
// index's total number of occurrences.
int BuildWordIndex(LTrans& trans, LWordIndex* index = nullptr, const LStopWordTable* stopWords = nullptr);
