#pragma once

#include <string>

// What New gives a rules author: a commented skeleton holding every key of the
// file, which reads as it stands (a small system or list to change), with the
// CR LF line ends written files have.
std::string DefinitionFileTemplate();
std::string FleetListTemplate();
