#pragma once
// The headquarters interior; registers itself as the single instance when it is created.
#include "foundation/SceneSingleton.h"

class CompanyInside : public SceneSingleton<CompanyInside> {};
