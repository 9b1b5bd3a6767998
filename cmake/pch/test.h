// Precompiled into every test binary: the library set and the test framework.
#pragma once

#include "library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
