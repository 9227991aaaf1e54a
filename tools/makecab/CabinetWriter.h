// Writes the cabinet: the prologue (header, folder, file entries), then the
// folder's data frames as the compressor makes them, then the prologue again
// with the cabinet's size. Written beside the output and renamed at the end.
#pragma once
#include <vector>

#include "CommandLine.h"
#include "InputPlan.h"

// Throws std::runtime_error when an input cannot be read or the cabinet
// cannot be written; the output is then left as it was.
void WriteCabinet(const MakeCabOptions& options, const std::vector<PlannedFile>& files);
