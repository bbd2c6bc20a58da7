// The temporary files killed saves left beside a document go when it is next
// opened whole, not only at its next save, which may never come.
#include "collection/CollectionDocument.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sorted, because a directory iterator gives its entries in no set order. Names that begin with a
// dot are listed too, which the temporary files need.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The unnamed stream closes at the end of its statement, so the bytes are on file before the time
// is set back; a later write would make the file look new again.
void Leave(const fs::path& p, std::chrono::minutes age)
{
    std::ofstream(p) << "a killed save's bytes";
    fs::last_write_time(p, fs::file_time_type::clock::now() - age);
}

} // namespace

TEST(KilledSaveTemps, AWholeOpenRemovesThemAndKeepsASaveInProgress)
{
    using namespace std::chrono_literals;
    using Open = bool (*)(const std::string&);
    // Both ways of reading a whole document must clean up alike, so each is wrapped to take a path
    // and return whether the read succeeded.
    const std::pair<const char*, Open> roads[] = {
        {"whole read",
         [](const std::string& path) {
             CollectionDocument doc;
             std::string error;
             return ReadCollectionDocumentFile(path, doc, error);
         }},
        {"begun read",
         [](const std::string& path) {
             CollectionDocument doc;
             std::string error;
             return BegunCollectionRead::Begin(path, PlainReadConditions())->Finish(doc, error);
         }},
    };
    // Two roads, with and without a link, whole and cut short, make eight runs, each in a folder
    // of its own so that no leftovers carry over.
    for (const auto& [road, open] : roads)
        for (const bool throughLink : {false, true})
            for (const bool damaged : {false, true}) {
                SCOPED_TRACE(testing::Message() << road << (throughLink ? " through a link" : "")
                                                << (damaged ? ", cut short" : ""));
                TempFolder temp{"killed_saves"};
                const fs::path doc = temp.Path() / "chart.vantorel";
                auto s = std::make_shared<Specimen>();
                s->Id1 = "P1";
                std::string error;
                ASSERT_TRUE(SaveCollectionDocument(doc.string(), 50, {s, s}, {}, error)) << error;
                if (damaged)
                    fs::resize_file(doc, fs::file_size(doc) - 3);
                // Saves through a link write beside the file it names.
                const fs::path opened = throughLink ? temp.Path() / "link.vantorel" : doc;
                // The link's target is relative and resolves against the link's own folder, so it
                // names the document beside it.
                if (throughLink)
                    fs::create_symlink("chart.vantorel", opened);

                Leave(temp.Path() / ".chart.vantorel.4711.tmp", 2h);  // killed long ago
                Leave(temp.Path() / ".chart.vantorel.815.tmp", 10min);
                Leave(temp.Path() / ".chart.vantorel.99.tmp", 2h);    // a stopped save, still holding it
                // The lock belongs to this open descriptor, so it has to stay open until the
                // folder has been listed; closing it earlier would let go of the lock that marks
                // the save as still running.
                const int held = ::open((temp.Path() / ".chart.vantorel.99.tmp").c_str(), O_RDONLY | O_CLOEXEC);
                ASSERT_GE(held, 0);
                ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

                // One that does not read whole keeps them: they may be what its user recovers.
                EXPECT_EQ(open(opened.string()), !damaged);
                // The locked file stays in every run although it is as old as 4711, which goes
                // after a whole read: age alone does not decide.
                std::vector<std::string> kept{".chart.vantorel.99.tmp", "chart.vantorel"};
                if (damaged)
                    kept.insert(kept.end(), {".chart.vantorel.4711.tmp", ".chart.vantorel.815.tmp"});
                if (throughLink)
                    kept.push_back("link.vantorel");
                std::sort(kept.begin(), kept.end());
                // The full listing is compared, so a lost document or link, or a new stray file,
                // fails as well.
                EXPECT_EQ(Names(temp.Path()), kept);
                ::close(held);
            }
}
