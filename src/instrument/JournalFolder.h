#pragma once

#include "framework/ReplaceTogether.h"

#include <string>
#include <string_view>
#include <vector>

namespace instrument {

// The TERM folder as the station keeps it: the journals Vyymmdd.txt and Syymmdd.txt, the
// markers of their pairs of saves (yymmdd.di300-pair) and, while a save waits, temporary files.
// Every other file in it is the operator's.

// Vyymmdd.txt or Syymmdd.txt.
bool isJournalName(std::string_view name);
// yymmdd.di300-pair.
bool isPairMarkerName(std::string_view name);
// yymmdd.pair: a pair marker of the station versions before the mark (see TemporaryFiles.h).
bool isOlderPairMarkerName(std::string_view name);

// Puts the journal folder in order before a day is loaded: completes the pairs of saves that
// a crash or a failure interrupted (of any day, so that none of their temporary files is taken
// for a leftover), then removes the temporary files crashes left. A pair that cannot be
// completed yet is returned, and every temporary file of its day stays: it may hold the only
// copy of a carcass.
std::vector<framework::UnfinishedReplacement> putJournalFolderInOrder(const std::string& folder);

// The six date digits of a pair marker's day.
std::string_view dayDigitsOfMarker(const std::string& markerPath);

// For the operator, in Hungarian: which journals could not be saved and why, which files now
// hold their newest lines, and what to do.
std::string stuckSaveMessage(const framework::UnfinishedReplacement& stuck);

} // namespace instrument
