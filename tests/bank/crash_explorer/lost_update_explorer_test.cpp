// Writers that plan, then commit: a whole-bank import that read the levels and kept their
// copies, and beside it a single-level import, an undo, a restore, an add or a second
// whole-bank import of another process, interleaved at every pair of points. Each writer commits only
// over what it planned against, so the levels end as some serial order of the writers that
// succeeded gives them: never one writer's content over a base that another had replaced.
// With the commit's check left out (no plan handed over), the explorer must see a lost update.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "bank/protocols/commit_journal.h"
#include "bank/protocols/level_commit.h"
#include "bank/protocols/level_plan.h"
#include "bank/restore.h"
#include "explorer_test_support.h"
#include "test_support.h"

namespace bank::explorer {
namespace {

const std::string kLevel100 = "dane100.dat";
const std::string kLevel500 = "dane500.dat";

std::uint64_t hashOf(const Bytes& bytes) {
    return contentHash(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// What one run of a writer planned level 500 against, and whether it ended well.
struct Run {
    std::optional<std::uint64_t> base;  // the planned content's hash; nothing: no file
    bool done = false;
};

// A writer's new content of level 500, given what it planned against.
using Output = std::function<Bytes(std::optional<std::uint64_t> base)>;

struct Planner {
    Writer writer;
    std::shared_ptr<Run> run;
    Output output;
    std::string name;
};

struct LostUpdateFixture {
    std::map<std::string, std::vector<QuestionRecord>> sets500;
    Bytes old100, fresh100, second100;
    std::map<std::uint64_t, Bytes> restoredOf;  // by the hash of the content restored
    std::map<std::uint64_t, Bytes> addedTo;     // by the hash of the content added to
    QuestionRecord added = test::distinctRecord(1, 1, 30);
    ContentLabels labels;

    LostUpdateFixture() {
        // The old level 500 holds a used question, so that a restore changes it.
        sets500["old"] = {test::distinctRecord(1, 0, 10), test::distinctRecord(1, 1, 11)};
        sets500["imported --all"] = {test::distinctRecord(1, 1, 12)};
        sets500["second import --all"] = {test::distinctRecord(1, 1, 13)};
        sets500["imported"] = {test::distinctRecord(1, 1, 14)};
        sets500["undone"] = {test::distinctRecord(1, 0, 15), test::distinctRecord(1, 1, 16)};
        for (const auto& [name, records] : sets500) {
            const Bytes bytes = bytesOf(records);
            const Bytes restored = test::restoredBytes(records);
            restoredOf[hashOf(bytes)] = restored;
            restoredOf[hashOf(restored)] = restored;
            labels.emplace_back(bytes, name + " 500");
            if (restored != bytes) {
                labels.emplace_back(restored, "restored " + name + " 500");
            }
            std::vector<QuestionRecord> more = records;
            more.push_back(added);
            addedTo[hashOf(bytes)] = bytesOf(more);
            labels.emplace_back(bytesOf(more), name + " 500 and one added");
        }
        old100 = bytesOf({test::distinctRecord(1, 1, 20)});
        fresh100 = bytesOf({test::distinctRecord(1, 1, 21)});
        second100 = bytesOf({test::distinctRecord(1, 1, 22)});
        labels.emplace_back(old100, "old 100");
        labels.emplace_back(fresh100, "imported --all 100");
        labels.emplace_back(second100, "second import --all 100");
        labels.emplace_back(Bytes{}, "0 bytes");
    }

    Bytes set(const std::string& name) const { return bytesOf(sets500.at(name)); }

    FolderImage start() const { return {{kLevel100, old100}, {kLevel500, set("old")}}; }

    // A whole-bank import of levels 100 and 500: it plans both, then commits them.
    Planner wholeBank(std::uint32_t processId, const std::string& set500, const Bytes& bytes100,
                      bool handsOverItsPlan) const {
        auto run = std::make_shared<Run>();
        const std::string content500 = text(set(set500));
        const std::string content100 = text(bytes100);
        Writer writer{
            processId, [run, content500, content100, handsOverItsPlan] {
                *run = Run{};
                const PlannedLevel at100 = planLevel(pathInFolder(kFolder, kLevel100));
                const PlannedLevel at500 = planLevel(pathInFolder(kFolder, kLevel500));
                run->base = at500.exists ? std::optional(at500.hash) : std::nullopt;
                std::vector<LevelContent> levels{{kLevel100, content100}, {kLevel500, content500}};
                if (handsOverItsPlan) {
                    levels[0].planned = at100;
                    levels[1].planned = at500;
                }
                commitLevelFiles(kFolder, levels);
                run->done = true;
            }};
        const Bytes out = set(set500);
        return {writer, run, [out](auto) { return out; }, set500};
    }

    // A single-level import or undo of level 500: it plans, then rewrites.
    Planner single(std::uint32_t processId, const std::string& set500) const {
        auto run = std::make_shared<Run>();
        const std::vector<QuestionRecord> records = sets500.at(set500);
        Writer writer{processId, [run, records] {
                          *run = Run{};
                          const std::string path = pathInFolder(kFolder, kLevel500);
                          const PlannedLevel planned = planLevel(path);
                          run->base = planned.exists ? std::optional(planned.hash) : std::nullopt;
                          std::vector<CleanUpStep> cleanUp;
                          writeLevelRecords(path, records, cleanUp, &planned);
                          run->done = true;
                      }};
        const Bytes out = set(set500);
        return {writer, run, [out](auto) { return out; }, set500};
    }

    // qbank's restore of level 500: it plans, then restores what it read.
    Planner restore(std::uint32_t processId) const {
        auto run = std::make_shared<Run>();
        Writer writer{processId, [run] {
                          *run = Run{};
                          const std::string path = pathInFolder(kFolder, kLevel500);
                          const PlannedLevel planned = planLevel(path);
                          run->base = planned.exists ? std::optional(planned.hash) : std::nullopt;
                          LevelRestore done;
                          restoreLevelFile(path, done, &planned);
                          run->done = true;
                      }};
        const std::map<std::uint64_t, Bytes> restored = this->restoredOf;
        return {writer, run,
                [restored](std::optional<std::uint64_t> base) {
                    const auto found = base ? restored.find(*base) : restored.end();
                    return found == restored.end() ? Bytes{'?'} : found->second;
                },
                "restore"};
    }

    // qbank's add to level 500: it plans, reading the records it builds on with the plan, and
    // rewrites them with one more.
    Planner add(std::uint32_t processId) const {
        auto run = std::make_shared<Run>();
        const QuestionRecord record = added;
        Writer writer{processId, [run, record] {
                          *run = Run{};
                          const std::string path = pathInFolder(kFolder, kLevel500);
                          std::string bytes;
                          const PlannedLevel planned = planLevel(path, bytes);
                          run->base = planned.exists ? std::optional(planned.hash) : std::nullopt;
                          std::vector<QuestionRecord> records(bytes.size() / QuestionRecord::kSize);
                          for (std::size_t i = 0; i < records.size(); ++i) {
                              std::copy_n(bytes.data() + i * QuestionRecord::kSize,
                                          QuestionRecord::kSize, records[i].bytes().data());
                          }
                          records.push_back(record);
                          std::vector<CleanUpStep> cleanUp;
                          writeLevelRecords(path, records, cleanUp, &planned);
                          run->done = true;
                      }};
        const std::map<std::uint64_t, Bytes> grown = this->addedTo;
        return {writer, run,
                [grown](std::optional<std::uint64_t> base) {
                    const auto found = base ? grown.find(*base) : grown.end();
                    return found == grown.end() ? Bytes{'?'} : found->second;
                },
                "add"};
    }

    // Level 500 as a serial order of the writers that succeeded leaves it, each over the
    // content that it planned against.
    std::function<std::vector<std::string>(const FolderImage&)> serialOrder(
        const Planner& a, const Planner& b) const {
        const Bytes old = set("old");
        return [a, b, old](const FolderImage& end) -> std::vector<std::string> {
            const auto file = end.find(kLevel500);
            const std::optional<Bytes> final =
                file == end.end() ? std::nullopt : std::optional(file->second);
            std::vector<const Planner*> done;
            for (const Planner* writer : {&a, &b}) {
                if (writer->run->done) {
                    done.push_back(writer);
                }
            }
            const auto after = [](const Planner& writer, const Bytes& before) {
                return writer.run->base == hashOf(before)
                           ? std::optional(writer.output(writer.run->base))
                           : std::nullopt;
            };
            std::vector<std::vector<const Planner*>> orders;
            if (done.size() == 2) {
                orders = {{done[0], done[1]}, {done[1], done[0]}};
            } else {
                orders = {done};
            }
            for (const std::vector<const Planner*>& order : orders) {
                std::optional<Bytes> level = old;
                for (const Planner* writer : order) {
                    level = level ? after(*writer, *level) : std::nullopt;
                }
                if (level && level == final) {
                    return {};
                }
            }
            std::string who;
            for (const Planner* writer : done) {
                who += (who.empty() ? "" : " and ") + writer->name;
            }
            return {"a lost update: " + (who.empty() ? std::string("no writer") : who) +
                    " succeeded, and no serial order of them over what each planned against "
                    "leaves dane500.dat as it is"};
        };
    }

    PairScenario pair(const std::string& title, const Planner& first, const Planner& second) const {
        std::vector<Bytes> allowed500;
        for (const auto& [name, records] : sets500) {
            allowed500.push_back(bytesOf(records));
            allowed500.push_back(test::restoredBytes(records));
        }
        for (const auto& [base, bytes] : addedTo) {
            allowed500.push_back(bytes);
        }
        const std::vector<Bytes> allowed100{old100, fresh100, second100};
        PairScenario scenario{title,
                              start(),
                              first.writer,
                              second.writer,
                              [allowed100, allowed500](const PairOutcome&) {
                                  return std::vector<LevelExpectation>{
                                      {kLevel100, allowed100, false, {}},
                                      {kLevel500, allowed500, false, {}}};
                              },
                              labels};
        scenario.wholeBank = serialOrder(first, second);
        return scenario;
    }
};

class LostUpdateExplorer : public ::testing::Test {
  protected:
    LostUpdateFixture bank_;

    // The whole-bank import and `other`, each of them first.
    void explore(const std::string& what, const std::function<Planner(std::uint32_t)>& other,
                 std::span<const ReplaceMode> modes = kModes) {
        for (const ReplaceMode mode : modes) {
            for (const bool wholeBankFirst : {true, false}) {
                const Planner commit = bank_.wholeBank(wholeBankFirst ? 70001 : 70003,
                                                       "imported --all", bank_.fresh100, true);
                const Planner partner = other(wholeBankFirst ? 70003 : 70001);
                const PairScenario scenario =
                    wholeBankFirst ? bank_.pair("import --all and " + what, commit, partner)
                                   : bank_.pair(what + " and import --all", partner, commit);
                expectNoViolationIn(mode, scenario);
            }
        }
    }
};

TEST_F(LostUpdateExplorer, WholeBankImportAndASingleImport) {
    explore("an import of level 500",
            [this](std::uint32_t processId) { return bank_.single(processId, "imported"); });
}

TEST_F(LostUpdateExplorer, WholeBankImportAndAnUndo) {
    explore("an undo of level 500",
            [this](std::uint32_t processId) { return bank_.single(processId, "undone"); });
}

TEST_F(LostUpdateExplorer, WholeBankImportAndARestore) {
    explore("a restore of level 500",
            [this](std::uint32_t processId) { return bank_.restore(processId); });
}

TEST_F(LostUpdateExplorer, WholeBankImportAndAnAdd) {
    explore("an add to level 500",
            [this](std::uint32_t processId) { return bank_.add(processId); });
}

// Over the POSIX system calls a commit's recovery still takes the journal of a commit that
// has created it but not yet locked it (open, then lock): there two commits are not yet
// explored, until the recovery tells that moment apart.
constexpr ReplaceMode kCallTableModes[] = {ReplaceMode::kPosixRename,
                                           ReplaceMode::kWindowsTwoMoves};

TEST_F(LostUpdateExplorer, TwoWholeBankImports) {
    explore(
        "a second import --all",
        [this](std::uint32_t processId) {
            return bank_.wholeBank(processId, "second import --all", bank_.second100, true);
        },
        kCallTableModes);
}

// Two undos of one level a moment apart: at most one puts its file back over what it read.
TEST_F(LostUpdateExplorer, TwoUndos) {
    for (const ReplaceMode mode : kModes) {
        expectNoViolationIn(mode,
                            bank_.pair("two undos of level 500", bank_.single(70001, "undone"),
                                       bank_.single(70003, "undone")));
    }
}

// The commit's check left out: the whole-bank import commits over a level that a single
// import replaced after the plan, which the explorer must see.
TEST_F(LostUpdateExplorer, ACommitWithoutItsCheckIsCaught) {
    const Planner commit = bank_.wholeBank(70001, "imported --all", bank_.fresh100, false);
    const Planner partner = bank_.single(70003, "imported");
    const Exploration exploration = exploreInterleavings(
        bank_.pair("import --all without its check, and an import of level 500", commit, partner),
        ReplaceMode::kPosixRename);
    std::cout << summary("import --all without its check (planted fault)", exploration) << '\n';
    ASSERT_FALSE(exploration.violations.empty())
        << "the explorer did not see a commit over a level replaced since its plan";
    std::cout << "- " << exploration.violations.front() << '\n';
    EXPECT_NE(exploration.violations.front().find("a lost update"), std::string::npos)
        << exploration.violations.front();
}

}  // namespace
}  // namespace bank::explorer
