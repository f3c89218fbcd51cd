#pragma once
// What platform/driver_table.cpp tells the driver registry: the drivers built into this program
// and the name of the one it starts with.

#include <span>
#include <string_view>

#include "platform/driver.h"

namespace vantor::platform {

// The drivers built into the program, in the order of DriverNames().
std::span<const Driver* const> BuiltInDrivers();
// The name of the program's default driver: VANTOR_DRIVER when it names a driver in the table
// (an unknown value is reported on stderr once), else the first built-in driver.
std::string_view DefaultDriverName();

}  // namespace vantor::platform
