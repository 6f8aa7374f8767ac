#pragma once

#include <string>

#include "rules/PointsSystem.h"
#include "rules/ReadReport.h"

// Every field of every system in the list as text, one item a line, so two
// readings can be compared whole and a failure shows where they part.
std::string DescribeSystems(const PointsSystems& systems);

// The report as "file:line: message" lines.
std::string DescribeReport(const ReadReport& report);
