// SPDX-License-Identifier: GPL-3.0-or-later
// The archive list when an allocation fails while it reads the rows: whatever it throws, the
// statement is finalized, so the connection closes and no file stays open. A program of its own,
// because it replaces operator new.
#include "csf_app/archive/archive_list.h"
#include "csf_app/archive/item_store.h"
#include "tests/support/archive_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <new>

namespace {

// The allocations left before the one that fails; negative while none is to fail.
long allocationsBeforeFailure = -1;

} // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// GCC cannot tell that these replace the operator new above and warns about free().
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace csf::test {
namespace {

std::ptrdiff_t openFiles() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

TEST_F(DataFolderTest, ArchiveListClosesAfterAFailedAllocationAnywhereInRows) {
    std::filesystem::create_directories(archive().parent_path());
    {
        ItemStore store(archive());
        for (std::int32_t id = 1; id <= 5; ++id) {
            Record r;
            r.setInteger("ID", id);
            r.setInteger("Satzart", 1);
            r.setInteger("CSF_ITEM_ID", 100 + id);
            r.setString("NAME", "A name longer than the short-string buffer " + std::to_string(id));
            r.setDouble("ALB_Q", 9.5);
            r.setInteger("AGE", 40);
            store.recordPosted(r);
        }
    }
    const auto filesBefore = openFiles();
    // The n-th allocation of rows() fails, for each n until rows() needs no more than n.
    long failures = 0;
    for (long n = 0;; ++n) {
        bool listed = false;
        {
            const ArchiveList list(archive());
            allocationsBeforeFailure = n;
            try {
                listed = list.rows({}).size() == 5;
            } catch (const std::exception&) {
                ++failures;
            }
            allocationsBeforeFailure = -1;
        }
        ASSERT_EQ(openFiles(), filesBefore) << "after the failed allocation " << n;
        if (listed)
            break;
    }
    EXPECT_GT(failures, 5); // the row loop allocates for each row
}

} // namespace
} // namespace csf::test
