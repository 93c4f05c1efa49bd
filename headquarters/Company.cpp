#include "headquarters/Company.h"

engine::Ref<Company> Company::_Instance;
