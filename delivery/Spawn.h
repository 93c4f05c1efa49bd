#pragma once
// A new object from a template under "Assets/Package/", as a child of parent keeping the
// template's local pose; null (with an error line) when the template is missing.
#include <string>

#include "platform/core/Node.h"

engine::Node* SpawnTemplate(const std::string& path, engine::Node* parent);
