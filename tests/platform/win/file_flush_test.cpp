#include "platform/win/file_flush.h"

#include <gtest/gtest.h>

#include <string>

#include "core/host/file_sync.h"
#include "core/host/process_state.h"
#include "core/io/files/atomic_write.h"
#include "platform/win/temp_folder.h"
#include "platform/win/text_convert.h"

TEST(FileFlush, AWrittenFileIsForcedOntoTheDiskAndAMissingOneSaysWhy) {
    kz::test::TempFolder folder;
    const std::string file = kz::toUtf8(folder / L"planta.kzd");
    kz::test::TempFolder::writeFile(kz::toWide(file), "desenho");
    EXPECT_FALSE(kz::flushFileToDisk(file));
    const std::error_code missing = kz::flushFileToDisk(kz::toUtf8(folder / L"falta.kzd"));
    EXPECT_TRUE(missing == std::errc::no_such_file_or_directory) << missing.message();
}

TEST(FileFlush, SavesGoThroughItOnceInstalled) {
    kz::resetProcessState();
    kz::setFileSync(kz::flushFileToDisk);
    kz::test::TempFolder folder;
    std::string error;
    EXPECT_TRUE(kz::writeFileAtomically(kz::toUtf8(folder / L"a\xE7" L"ude.kzd"), "x", error)) << error;
    kz::resetProcessState();
}
