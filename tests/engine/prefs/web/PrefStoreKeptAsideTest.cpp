// The web's store (built for the web only): changes a page kept aside before it
// went away count from the moment the next page opens the records.
#include "../PrefTestSupport.h"

#include "engine/prefs/PrefFileFormat.h"
#include "engine/prefs/PrefJournal.h"
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>

using engine::PrefFileFormat;
using engine::PrefJournal;
using engine::PrefStore;
using prefs_test::TempFolder;

TEST(PrefStoreKeptAside, AStoreOpensWithWhatAPageKeptAsideFoldedIn) {
    TempFolder folder;
    const std::filesystem::path file = folder / "records.txt";
    std::ofstream(file) << PrefFileFormat::write({{"0003", 40}, {"theme", 1}});
    std::ofstream(PrefJournal::pathFor(file, "a1")) << PrefJournal::text({{"0003", 12}, {"0010", 9}, {"theme", 3}});

    PrefStore store;
    store.setKeyRules(prefs_test::gameRules());
    store.open(file);
    EXPECT_EQ(store.all(), (std::map<std::string, int>{{"0003", 40}, {"0010", 9}, {"theme", 3}}));
    EXPECT_EQ(PrefFileFormat::parse(prefs_test::readFile(file)).entries, store.all());
    EXPECT_TRUE(PrefJournal::find(file).empty());
}
