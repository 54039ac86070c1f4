/*
 * Checks how a macro library is written as text lines and read back, how damaged blocks are
 * skipped, and how large a library may grow. Two helpers build libraries item by item; Read()
 * parses lines and writes the result out again, so a round trip is a comparison of two line lists.
 * Tests of damaged input overwrite lines of OneMacroFile() by index. The later tests use real
 * files, including the backup made before a save and the refusal of an import that is too large.
 */
#include "macros/macro_library_file.h"

#include "macros/macro_transfer.h"

#include "../settings/file_test_util.h"
#include "settings/data_folder.h"
#include "tests/support/case_name.h"

#include <QFileInfo>

using namespace testfiles;

namespace {

// Place() takes the item by move, so the record is looked up again in the library and returned for
// the test to fill in further. Place() has to accept the position, because the result of Locate()
// is dereferenced directly.
MacroRecord& AddMacroAt(MacroLibrary& library, const MacroLocation& where, const QString& name) {
    MacroLibraryItem item;
    item.name = name;
    item.macro = std::make_unique<MacroRecord>();
    item.macro->name = name;
    EXPECT_TRUE(library.Place(where, std::move(item)));
    return *library.Locate(where)->macro;
}

void AddFolderAt(MacroLibrary& library, const MacroLocation& where, const QString& name, int open = 1) {
    MacroLibraryItem item;
    item.name = name;
    item.isFolder = 1;
    item.isOpen = open;
    EXPECT_TRUE(library.Place(where, std::move(item)));
}

// Writes the library out again with no selection, even after an incomplete read; the reader's own
// verdict goes to complete. Expected lines must be produced with MacroLocation::None() too, or the
// selection line would differ.
QStringList Read(const QStringList& lines, MacroLibrary& library, MacroLocation* selected = nullptr,
                 bool* complete = nullptr) {
    TextFileReader reader(Utf16(lines));
    const bool ok = ReadMacroLibrary(reader, library, selected);
    if (complete)
        *complete = ok;
    return MacroLibraryLines(library, MacroLocation::None());
}

// Items are written by depth, not by folder: Jump lies inside Games but follows Top, because both
// top-level items come first. The lines of the nested item start with a tab.
TEST(MacroLibraryFile, BlocksGoLevelByLevel) {
    MacroLibrary library;
    library.nextMacroIndex = 5;
    AddFolderAt(library, MacroLocation::At(2), "Games");
    MacroRecord& inner = AddMacroAt(library, MacroLocation::At(2, 0), "Jump");
    inner.macroKeyIndex = 3;
    inner.loopType = 2;
    inner.loopCount = 7;
    inner.actionCount = 3;
    inner.deviceActionCount = 2;
    // Actions are written low byte first: key 0x41 becomes 41000000, and 0xDDCCBBAA below becomes
    // AABBCCDD.
    inner.actions[0] = MacroAction::Key(0x41, false);
    inner.actions[200] = MacroAction::FromValue(0xDDCCBBAA); // beyond the count: still written
    AddMacroAt(library, MacroLocation::At(4), "Top").macroKeyIndex = 4;

    const QStringList lines = MacroLibraryLines(library, MacroLocation::At(2));
    // Eight hex digits for each of 250 actions: the key at index 0, 199 empty ones, the value at
    // index 200 and 49 empty ones up to index 249, 2000 digits in all.
    QString all = "41000000" + QString(8 * 199, u'0') + "AABBCCDD" + QString(8 * 49, u'0');
    // Top had nothing but its key index set, so its block shows a new record's defaults: loop type
    // 2, one loop, no actions. The stage tells how many indexes count: stage=1 with 2, 0, 0 is
    // At(2, 0).
    const QStringList expected = {
        "[MacroLibrary]",
        "MacroKeyIndex=5",
        "Select Locaton:stage=0;stage0Index=2;stage1Index=0;stage2Index=0;",
        "++++++++MacroItemName=Games",
        "MacroItemLocation:stage=0;stage0Index=2;stage1Index=0;stage2Index=0;",
        "MacroItemIsFolder=1",
        "MacroItemFolderIsOpen=1",
        "++++++++MacroItemName=Top",
        "MacroItemLocation:stage=0;stage0Index=4;stage1Index=0;stage2Index=0;",
        "MacroItemIsFolder=0",
        "MacroItemFolderIsOpen=0",
        "MacroKeyIndex=4",
        "MacroKeyLoopType=2",
        "MacroKeyLoopNum=1",
        "MacroActionNum=0",
        "MacroCommandActionNum=0",
        "AllAction=" + QString(2000, u'0'),
        "\t++++++++MacroItemName=Jump",
        "\tMacroItemLocation:stage=1;stage0Index=2;stage1Index=0;stage2Index=0;",
        "\tMacroItemIsFolder=0",
        "\tMacroItemFolderIsOpen=0",
        "\tMacroKeyIndex=3",
        "\tMacroKeyLoopType=2",
        "\tMacroKeyLoopNum=7",
        "\tMacroActionNum=3",
        "\tMacroCommandActionNum=2",
        "\tAllAction=" + all,
    };
    EXPECT_EQ(lines, expected);
}

TEST(MacroLibraryFile, RoundTripOfAThreeLevelLibrary) {
    MacroLibrary library;
    library.nextMacroIndex = 42;
    AddFolderAt(library, MacroLocation::At(0), "A", 0);
    AddFolderAt(library, MacroLocation::At(0, 1), "B");
    MacroRecord& deep = AddMacroAt(library, MacroLocation::At(0, 1, 59), "Deep");
    deep.actionCount = 250;
    // The multiplier is odd and the product wraps at 32 bits, so all 250 values differ and a
    // swapped or shifted action would show.
    for (uint32_t i = 0; i < 250; ++i)
        deep.actions[i] = MacroAction::FromValue(i * 2654435761u);
    deep.loopType = 4;
    AddMacroAt(library, MacroLocation::At(59), "Last").deviceActionCount = 125;
    const QStringList lines = MacroLibraryLines(library, MacroLocation::At(0, 1, 59));

    MacroLibrary back;
    MacroLocation selected;
    bool complete = false;
    // These lines carry a selection, but Read() writes its result without one, so the original is
    // written the same way to compare.
    EXPECT_EQ(Read(lines, back, &selected, &complete), MacroLibraryLines(library, MacroLocation::None()));
    EXPECT_TRUE(complete);
    EXPECT_EQ(back.nextMacroIndex, 42);
    EXPECT_EQ(selected, MacroLocation::At(0, 1, 59));
    ASSERT_NE(back.Locate(MacroLocation::At(0, 1, 59)), nullptr);
    EXPECT_EQ(back.Locate(MacroLocation::At(0, 1, 59))->macro->actions, deep.actions);
    EXPECT_EQ(back.Locate(MacroLocation::At(0))->isOpen, 0);
}

// Tests patch these lines by index: 0 to 2 are the header, next macro index and selection, 3 to 12
// the macro First, 13 to 16 the folder Second. A line added or removed here shifts those indexes.
// The selection's stage=-1 reads as MacroLocation::None().
QStringList OneMacroFile(const QString& all, const QString& count = "3") {
    return {"[MacroLibrary]",
            "MacroKeyIndex=9",
            "Select Location:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;",
            "++++++++MacroItemName=First",
            "MacroItemLocation:stage=0;stage0Index=0;stage1Index=0;stage2Index=0;",
            "MacroItemIsFolder=0",
            "MacroItemFolderIsOpen=0",
            "MacroKeyIndex=1",
            "MacroKeyLoopType=2",
            "MacroKeyLoopNum=1",
            "MacroActionNum=" + count,
            "MacroCommandActionNum=3",
            "AllAction=" + all,
            "++++++++MacroItemName=Second",
            "MacroItemLocation:stage=0;stage0Index=1;stage1Index=0;stage2Index=0;",
            "MacroItemIsFolder=1",
            "MacroItemFolderIsOpen=1"};
}

// A block that breaks the format is skipped and named; reading goes on at the next block.
TEST(MacroLibraryFile, ShortAllActionSkipsThatMacroOnly) {
    QStringList lines = OneMacroFile(QString(2000, u'1'));
    lines = QStringList{lines.mid(0, 3)} +
            QStringList{"++++++++MacroItemName=Zero",
                        "MacroItemLocation:stage=0;stage0Index=5;stage1Index=0;stage2Index=0;",
                        "MacroItemIsFolder=1", "MacroItemFolderIsOpen=0"} +
            lines.mid(3);
    lines[3 + 4 + 9] = "AllAction=" + QString(1998, u'1');
    MacroLibrary library;
    bool complete = true;
    Read(lines, library, nullptr, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(library.Count(), 2u);
    EXPECT_NE(library.Locate(MacroLocation::At(5)), nullptr);
    EXPECT_EQ(library.Locate(MacroLocation::At(0)), nullptr);
    EXPECT_NE(library.Locate(MacroLocation::At(1)), nullptr);
    EXPECT_EQ(library.unreadParts, QStringList{"\"First\""});
}

TEST(MacroLibraryFile, SpellingOfKeysDoesNotMatterButCountsAreLimited) {
    // 300 exceeds the 250 actions a record holds, as 200 below exceeds the 125 device actions.
    // Both are lowered to the limit, and the read still counts as complete.
    QStringList lines = OneMacroFile(QString(2000, u'F'), "300");
    lines[7] = "Whatever=1";
    lines[11] = "X=200";
    MacroLibrary library;
    // Starts on a real location, so that None() afterwards proves the reader stored the file's
    // selection.
    MacroLocation selected = MacroLocation::At(3);
    bool complete = false;
    Read(lines, library, &selected, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(selected, MacroLocation::None());
    EXPECT_EQ(library.nextMacroIndex, 9);
    const MacroRecord& m = *library.Locate(MacroLocation::At(0))->macro;
    EXPECT_EQ(m.actionCount, 250u);
    EXPECT_EQ(m.deviceActionCount, 125);
    EXPECT_EQ(m.actions[249].Value(), 0xFFFFFFFFu);
    EXPECT_EQ(library.Locate(MacroLocation::At(1))->isFolder, 1);
}

TEST(MacroLibraryFile, LocationsOutsideTheLibraryAreDroppedAndNamed) {
    QStringList lines = OneMacroFile(QString(2000, u'0'));
    // One past the end: a level has positions 0 to 59.
    lines[4] = "MacroItemLocation:stage=0;stage0Index=60;stage1Index=0;stage2Index=0;";
    lines[14] = "MacroItemLocation:stage=7;stage0Index=-1;stage1Index=0;stage2Index=0;";
    MacroLibrary library;
    bool complete = false;
    Read(lines, library, nullptr, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(library.unreadParts.size(), 2) << library.unreadParts.join(", ").toStdString();
}

struct BrokenLibrary {
    const char* name;
    int line;
    const char* text;
    size_t itemsKept;
};

class MacroLibrarySkipTest : public ::testing::TestWithParam<BrokenLibrary> {};

TEST_P(MacroLibrarySkipTest, SkipsTheBrokenBlockKeepingTheOthers) {
    QStringList lines = OneMacroFile(QString(2000, u'0'));
    lines[GetParam().line] = GetParam().text;
    MacroLibrary library;
    bool complete = true;
    Read(lines, library, nullptr, &complete);
    EXPECT_FALSE(complete) << GetParam().name;
    EXPECT_EQ(library.Count(), GetParam().itemsKept) << GetParam().name;
    EXPECT_EQ(library.unreadParts.size(), 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroLibrarySkipTest,
    ::testing::Values(BrokenLibrary{"header", 0, "[MacroLibrary] ", 0},
                      BrokenLibrary{"empty index", 1, "MacroKeyIndex=", 0},
                      BrokenLibrary{"selection without separators", 2, "Select Locaton:stage=0", 0},
                      BrokenLibrary{"name without equals", 3, "MacroItemName", 1},
                      BrokenLibrary{"location with three values", 4, "L:stage=0;a=0;b=0;c=0", 1},
                      BrokenLibrary{"empty loop type", 8, "MacroKeyLoopType=", 1},
                      BrokenLibrary{"loop type without equals", 8, "MacroKeyLoopType2", 1},
                      BrokenLibrary{"empty line", 13, "", 1},
                      BrokenLibrary{"folder location", 14, "nothing", 1},
                      BrokenLibrary{"folder open flag", 16, "MacroItemFolderIsOpen", 1}),
    CaseName());

// An older version wrote names with line breaks inside; such a name is read whole, and the items after
// it are kept.
TEST(MacroLibraryFile, NameSplitOverLinesIsReadWhole) {
    MacroLibrary library;
    // The second line of this name contains an equals sign, so it looks like a key with a value,
    // yet must stay part of the name.
    AddMacroAt(library, MacroLocation::At(0), "two\nlines=x");
    AddFolderAt(library, MacroLocation::At(1), "Folder");
    AddMacroAt(library, MacroLocation::At(1, 0), "in\nthe\nfolder");
    AddMacroAt(library, MacroLocation::At(2), "After");
    const QStringList lines = MacroLibraryLines(library, MacroLocation::None());
    MacroLibrary back;
    bool complete = false;
    EXPECT_EQ(Read(lines, back, nullptr, &complete), lines);
    EXPECT_TRUE(complete);
    // Folders count as items: two macros at the top, the folder and the macro inside it.
    ASSERT_EQ(back.Count(), 4u);
    const MacroLibraryItem* inFolder = back.Locate(MacroLocation::At(1, 0));
    ASSERT_NE(inFolder, nullptr);
    EXPECT_EQ(inFolder->name, "in\nthe\nfolder");
}

class MacroLibraryDiskTest : public TempFolder {};

TEST_F(MacroLibraryDiskTest, MissingFileLeavesTheLibraryAndSaveLoadRoundTrips) {
    const DataFolder folder = DataFolder::Below(Root());
    ASSERT_TRUE(folder.Create());
    MacroLibrary library;
    AddMacroAt(library, MacroLocation::At(0), "One");
    EXPECT_FALSE(LoadMacroLibrary(folder, library));
    EXPECT_EQ(library.Count(), 1u);

    ASSERT_TRUE(SaveMacroLibrary(MacroLibraryPath(folder), library, MacroLocation::None()));
    MacroLibrary back;
    EXPECT_TRUE(LoadMacroLibrary(folder, back));
    EXPECT_EQ(MacroLibraryLines(back, MacroLocation::None()),
              MacroLibraryLines(library, MacroLocation::None()));
}

// The library as the window's macro manager and the command-line tool save it: a file read with errors
// is kept as a backup before the first save, so the skipped block is not lost.
TEST_F(MacroLibraryDiskTest, SaveAfterAReadWithErrorsKeepsTheFileFirst) {
    const DataFolder folder = DataFolder::Below(Root());
    ASSERT_TRUE(folder.Create());
    QStringList lines = OneMacroFile(QString(2000, u'0'));
    lines[8] = "MacroKeyLoopType2";
    const QByteArray original = Utf16(lines);
    const QString path = MacroLibraryPath(folder);
    WriteBytes(path, original);
    MacroLibrary library;
    EXPECT_FALSE(LoadMacroLibrary(folder, library));
    EXPECT_EQ(library.unreadParts, QStringList{"\"First\""});
    // The backup must match the old file byte for byte. The save also empties the list of unread
    // parts, and the save after it must leave no second backup.
    ASSERT_TRUE(SaveMacroLibraryFile(path, library, MacroLocation::None()));
    EXPECT_EQ(ReadBytes(path + ".bak"), original);
    EXPECT_TRUE(library.unreadParts.isEmpty());
    // The next save has nothing more to keep.
    ASSERT_TRUE(SaveMacroLibraryFile(path, library, MacroLocation::None()));
    EXPECT_FALSE(QFile::exists(path + ".bak.1"));
    MacroLibrary back;
    EXPECT_TRUE(LoadMacroLibrary(folder, back));
    EXPECT_NE(back.Locate(MacroLocation::At(1)), nullptr);
}

// The largest library the program lets a user build (macros added until the next one would pass what
// the reader reads) is read back whole, and a macro imported beyond it is refused, leaving the library
// as it was.
TEST_F(MacroLibraryDiskTest, TheLargestLibraryAllowedIsReadBackWhole) {
    MacroLibrary library;
    // Macros fill the folders of the third level, 60 to a folder.
    constexpr int kPerFolder = MacroLibrary::kPositions;
    // Splits a running number into base-60 digits, one per level: 3661 gives At(1, 1, 1), as 3661
    // / 3600, 61 % 60 and 3661 % 60 are all 1.
    const auto placeOf = [](int n) {
        return MacroLocation::At(n / (kPerFolder * kPerFolder), (n / kPerFolder) % kPerFolder,
                                 n % kPerFolder);
    };
    // AddMacro() is given the parent folder and no position, so n has to rise by one from 0 for
    // the macro to land at placeOf(n). The numbers in macro names are padded to five digits, which
    // keeps the macros equal in size.
    const auto addMacro = [&library, &placeOf](int n) {
        const MacroLocation at = placeOf(n);
        const MacroLocation top = MacroLocation::At(at.stage0Index);
        const MacroLocation sub = MacroLocation::At(at.stage0Index, at.stage1Index);
        if (!library.Locate(top)) {
            EXPECT_EQ(library.AddFolder(MacroLocation::None(), QStringLiteral("Top %1").arg(at.stage0Index)),
                      LibraryResult::Added);
        }
        if (!library.Locate(sub)) {
            EXPECT_EQ(
                library.AddFolder(top, QStringLiteral("Sub %1").arg(at.stage1Index, 2, 10, QLatin1Char('0'))),
                LibraryResult::Added);
        }
        EXPECT_EQ(library.AddMacro(sub, QStringLiteral("Macro %1").arg(n, 5, 10, QLatin1Char('0'))),
                  LibraryResult::Added);
    };
    // Every macro of this shape costs about the same (a new folder a little more): fill to near the limit
    // at once, then one by one.
    addMacro(0);
    // The size with macro 0 includes the header and both new folders. Macro 1 needs no folder, so
    // the difference it makes is the cost of one macro.
    const qsizetype one = MacroLibraryFileBytes(library);
    addMacro(1);
    const qsizetype each = MacroLibraryFileBytes(library) - one;
    // The next number to add, which is also how many macros are in. The loop below adds 60 at a
    // time while there is room for 120, leaving a margin for the lines of new folders.
    int count = 2;
    // A folder at a time while a whole one more surely fits.
    while (MacroLibraryFileBytes(library) + 2 * kPerFolder * each < TextFileReader::kMaxFileBytes)
        for (int k = 0; k < kPerFolder; ++k)
            addMacro(count++);
    while (true) {
        addMacro(count);
        if (!MacroLibraryFits(library)) {
            // The macro goes, and a folder made for it.
            const MacroLocation at = placeOf(count);
            // Index 0 marks the first macro of a fresh folder, and removing that folder takes the
            // macro with it: number 3000 would sit at At(0, 50, 0), so At(0, 50) goes.
            library.Remove(at.stage2Index == 0 ? MacroLocation::At(at.stage0Index, at.stage1Index) : at);
            break;
        }
        ++count;
    }
    ASSERT_TRUE(MacroLibraryFits(library));
    EXPECT_GT(count, 3000) << "the limit is far below what a user needs";
    RecordProperty("macros", count);

    const QString path = Path("MacroLibraryFile.mlf");
    // MacroLibraryFileBytes() is not told the selection, although the selection line grows with
    // the digits of its indexes. This location gives the longest line, and with it the file has
    // exactly the computed size.
    ASSERT_TRUE(SaveMacroLibrary(path, library, MacroLocation::At(59, 59, 59)));
    EXPECT_EQ(QFileInfo(path).size(), MacroLibraryFileBytes(library)) << "the size is the file's";
    MacroLibrary back;
    ASSERT_TRUE(ReadMacroLibraryFile(path, back)) << back.unreadParts.join(", ").toStdString();
    EXPECT_EQ(back.Count(), library.Count());
    EXPECT_EQ(MacroLibraryLines(back, {}), MacroLibraryLines(library, {}));

    // One macro more, imported: refused, nothing added.
    MacroLibrary single;
    MacroLocation at;
    ASSERT_EQ(single.AddMacro(MacroLocation::None(), "Extra", &at), LibraryResult::Added);
    ASSERT_TRUE(SaveMacroLibrary(Path("extra.mkf"), single, at));
    const size_t before = back.Count();
    // A refused import must not use up a macro index either, so this is compared along with the
    // count.
    const int32_t nextIndex = back.nextMacroIndex;
    EXPECT_EQ(ImportMacro(back, MacroLocation::None(), Path("extra.mkf")), TransferResult::TooLarge);
    EXPECT_EQ(ImportFolderOrLibrary(back, MacroLocation::None(), Path("extra.mkf")),
              TransferResult::TooLarge);
    EXPECT_EQ(back.Count(), before);
    EXPECT_EQ(back.nextMacroIndex, nextIndex);
}

} // namespace
