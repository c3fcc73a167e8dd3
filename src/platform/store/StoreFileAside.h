// Moves an unusable store file out of the way, intact, so that a fresh one can take its name and
// nothing is deleted: "<name>.corrupt-YYYYMMDD-HHMMSS", with "-1", "-2"... when taken.
#pragma once

#include <filesystem>
#include <string>

namespace wh {

class StoreFileAside {
 public:
  // Returns where the file went, or an empty path with `error` set. The file's write-ahead log,
  // shared-memory index and rollback journal go with it under the same new name: left behind,
  // they would be replayed into the fresh store that takes the old name.
  static std::filesystem::path Move(const std::filesystem::path& file, std::string* error);
};

}  // namespace wh
