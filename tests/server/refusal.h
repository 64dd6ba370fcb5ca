#pragma once
// A refusal by the server is asserted by its cause: the permission error,
// SQLSTATE 42501, and no other error.
#include "db/dberror.h"

#include <gtest/gtest.h>

namespace testsupport {

template <typename Work>
::testing::AssertionResult refusedByServer(Work&& work)
{
    try {
        work();
    } catch (const db::DbError& e) {
        if (e.sqlState() == QLatin1String("42501") && e.kind() == db::ErrorKind::Refused)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "refused for another cause (" << e.sqlState().toStdString()
                                             << "): " << e.message().toStdString();
    }
    return ::testing::AssertionFailure() << "not refused";
}

} // namespace testsupport
