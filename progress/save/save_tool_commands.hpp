#pragma once
// The testers' save-file tool behind `arena save`:
//   show [--data-dir D]     both records of the data folder as JSON
//   show --file F           one save file, whichever record it holds
//   set FIELD=VALUE... [--data-dir D]
//                           changes the progress record (Level, Money, EquippedGunID, EquippedSkinID;
//                           +UnlockedGunsID=id and +UnlockedSkinsID=id append) and writes it atomically
//   reset [--data-dir D]    deletes both files
// Every field is printed, lists in order, dates both as stored and as local ISO text. A malformed file
// gives one error line naming it and what is wrong, a non-zero exit, and is left as it was.
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/data_folder.hpp"

// Exit codes: 0 done, 1 a file could not be read or written, 2 the command line is wrong.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const engine::files::EnvLookup& env);
