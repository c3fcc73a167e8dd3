// The store shared with other real processes: games started together on a fresh directory, and
// a game killed in the middle of writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "support/TempDir.h"

extern char** environ;

namespace wh {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// One run of the helper program, its standard input and output on pipes.
class Contender {
 public:
  explicit Contender(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> argv = {WHEELHAVEN_STORE_CONTENDER};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    if (posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~Contender() {
    CloseInput();
    if (output_ >= 0) close(output_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }

  bool Started() const { return pid_ > 0; }
  // The helpers that wait for it start work when their input closes.
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // One line of output, or false at its end.
  bool ReadLine(std::string* line) {
    line->clear();
    char c;
    while (read(output_, &c, 1) == 1) {
      if (c == '\n') return true;
      *line += c;
    }
    return !line->empty();
  }
  void Kill() { kill(pid_, SIGKILL); }
  // The exit code, or -signal when it was killed.
  int Wait() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1000;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

std::vector<std::string> MovedAsideFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
      names.push_back(entry.path().filename().string());
    }
  }
  return names;
}

class KeyValueStoreProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override { Log::SetConsoleEnabled(true); }
};

TEST_F(KeyValueStoreProcessesTest, GamesStartedTogetherShareTheStoreAndLoseNoWrite) {
  constexpr int kTrials = 8;
  constexpr int kWrites = 25;
  const std::array<std::string, 2> names = {"A", "B"};
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    TempDir dir;
    // Every other trial the games find a store from an earlier run, which must keep its values.
    const bool existing = trial % 2 == 1;
    if (existing) {
      auto earlier = KeyValueStore::OpenFile(dir / KeyValueStore::kFileName);
      earlier->SetInt("TotalCash", 1000);
      earlier->SetInt("Controls", 2);
    }
    std::vector<std::unique_ptr<Contender>> games;
    for (const std::string& name : names) {
      games.push_back(std::make_unique<Contender>(
          std::vector<std::string>{"contend", dir.Path().string(), name, std::to_string(kWrites)}));
      ASSERT_TRUE(games.back()->Started());
    }
    for (auto& game : games) game->CloseInput();  // the starting gun
    for (auto& game : games) EXPECT_EQ(game->Wait(), 0) << "a game complained (see its stderr)";

    EXPECT_TRUE(MovedAsideFiles(dir.Path()).empty());
    auto store = KeyValueStore::OpenFile(dir / KeyValueStore::kFileName);
    EXPECT_TRUE(store->MovedAsidePath().empty());
    for (const std::string& name : names) {
      for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store->GetInt(name + std::to_string(i), -1), i) << name << i;
      }
    }
    // Each game added 1 per write: an add made between another's read and write would be lost.
    EXPECT_EQ(store->GetInt("TotalCash"),
              (existing ? 1000 : 0) + kWrites * static_cast<int>(names.size()));
    EXPECT_EQ(store->GetInt("Controls"), existing ? 2 : 1);
  }
}

TEST_F(KeyValueStoreProcessesTest, AGameKilledWhileWritingLosesNoCommittedEventAndNoHalfEvent) {
  constexpr int kTrials = 10;
  TempDir dir;  // one store through every trial, so later trials start with a full file
  int acknowledgedTotal = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    std::vector<int> acknowledged;
    {
      Contender writer({"events", dir.Path().string()});
      ASSERT_TRUE(writer.Started());
      // Killed after a different number of events each time, so the kill lands at different
      // points of the commit.
      const int killAfter = 3 + 7 * trial;
      std::string line;
      while (static_cast<int>(acknowledged.size()) < killAfter && writer.ReadLine(&line)) {
        acknowledged.push_back(std::stoi(line));
      }
      writer.Kill();
      while (writer.ReadLine(&line)) acknowledged.push_back(std::stoi(line));
      EXPECT_EQ(writer.Wait(), -SIGKILL);
    }
    ASSERT_FALSE(acknowledged.empty());
    acknowledgedTotal += static_cast<int>(acknowledged.size());

    auto store = KeyValueStore::OpenFile(dir / KeyValueStore::kFileName);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->MovedAsidePath().empty());
    // Every event it reported is there in full; the one it was writing is all there or absent.
    const int last = acknowledged.back();
    for (int event = 0; event <= last + 1; ++event) {
      int present = 0;
      for (int k = 0; k < 5; ++k) {
        const std::string key = "E" + std::to_string(event) + "_" + std::to_string(k);
        if (store->HasKey(key)) {
          ++present;
          EXPECT_EQ(store->GetInt(key), event) << key;
        }
      }
      if (event <= last) {
        EXPECT_EQ(present, 5) << "event " << event << " was reported committed";
      } else {
        EXPECT_TRUE(present == 0 || present == 5) << present << " of event " << event << "'s keys";
      }
    }
  }
  EXPECT_TRUE(MovedAsideFiles(dir.Path()).empty());
  EXPECT_GT(acknowledgedTotal, kTrials);
}

}  // namespace
}  // namespace wh
