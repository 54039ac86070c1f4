/*
 * Checks the hand-over of a macro library read by a worker to the thread that owns it. Start reads
 * the file in the background and posts a notice to the owner's queue; draining that queue, or
 * calling Wait, installs the result and runs the calls queued by WhenLoaded. Abandon or
 * destruction drops the result, and the notice still in the queue must then do no harm.
 */
#include "app/macro_library_loader.h"

#include "../settings/file_test_util.h"
#include "macros/macro_library_file.h"

#include <chrono>

using namespace testfiles;
using namespace std::chrono_literals;

namespace {

class MacroLibraryLoaderTest : public TempFolder {
protected:
    MacroLibraryLoaderTest() { folder.Create(); }

    // Writes a library file with one folder and one macro.
    void WriteLibraryFile() {
        MacroLibrary written;
        MacroLocation games;
        written.AddFolder(MacroLocation::None(), QStringLiteral("Games"), &games);
        written.AddMacro(games, QStringLiteral("Burst"));
        ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(folder), written, MacroLocation::None()));
    }

    DataFolder folder = DataFolder::At(Root());
    MacroLibrary library;
    // Fills the library declared above it, which therefore has to outlive it; members are
    // destroyed in reverse order.
    MacroLibraryLoader loader{library};
    OwnerCallQueue owner;
};

TEST_F(MacroLibraryLoaderTest, TheWorkersNoticeInstallsTheLibraryAndRunsWhatWaited) {
    WriteLibraryFile();
    int calls = 0;
    loader.Start(folder, owner.Poster());
    loader.WhenLoaded([&] { ++calls; });
    // Holds even if the worker has already finished, since nothing is installed until the owner
    // drains its queue.
    EXPECT_FALSE(loader.Loaded());
    EXPECT_EQ(library.Count(), 0u) << "the owner's library is not touched by the worker";

    ASSERT_TRUE(owner.WaitForPost(10s));
    owner.Drain();
    EXPECT_TRUE(loader.Loaded());
    // The folder and the macro each count as one entry.
    EXPECT_EQ(library.Count(), 2u);
    EXPECT_EQ(library.nextMacroIndex, 2);
    EXPECT_EQ(calls, 1);
    loader.WhenLoaded([&] { ++calls; });
    EXPECT_EQ(calls, 2) << "once loaded, a call runs at once";
}

TEST_F(MacroLibraryLoaderTest, WaitInstallsBeforeTheNoticeAndTheNoticeThenDoesNothing) {
    WriteLibraryFile();
    int calls = 0;
    loader.Start(folder, owner.Poster());
    loader.WhenLoaded([&] { ++calls; });
    loader.Wait();
    EXPECT_TRUE(loader.Loaded());
    EXPECT_EQ(library.Count(), 2u);
    EXPECT_EQ(calls, 1);

    library.Clear(); // an edit after installation must survive the late notice
    ASSERT_TRUE(owner.WaitForPost(10s));
    owner.Drain();
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(MacroLibraryLoaderTest, AMissingFileGivesAnEmptyLibrary) {
    MacroLocation where;
    // The old entry and the index 7 show that loading replaces the contents even when there is no
    // file, and that numbering restarts at 1.
    library.AddMacro(MacroLocation::None(), QStringLiteral("stale"), &where);
    library.nextMacroIndex = 7;
    loader.Start(folder, owner.Poster());
    loader.Wait();
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(library.nextMacroIndex, 1);
}

TEST_F(MacroLibraryLoaderTest, AnAbandonedReadIsNotInstalledAndItsNoticeDoesNothing) {
    WriteLibraryFile();
    int calls = 0;
    loader.Start(folder, owner.Poster());
    loader.WhenLoaded([&] { ++calls; });
    loader.Abandon();
    EXPECT_EQ(owner.Drain(), 1) << "the worker is done once Abandon returns";
    EXPECT_FALSE(loader.Loaded());
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST_F(MacroLibraryLoaderTest, ALoaderGoneBeforeItsNoticeIsNotReached) {
    WriteLibraryFile();
    {
        MacroLibrary other;
        MacroLibraryLoader shortLived(other);
        shortLived.Start(folder, owner.Poster());
    } // waits for the worker; the notice stays queued
    ASSERT_TRUE(owner.WaitForPost(10s));
    // The notice does run here, after both the loader and its library are gone, so it must find
    // that out without touching either.
    EXPECT_EQ(owner.Drain(), 1);
}

} // namespace
