#pragma once
// Scripted developer actions: small command objects with editable public fields that the panel
// makes and the harness component runs, logging what each one spent.
#include <memory>
#include <string>
#include <vector>

#include "data/SaveJson.h"
#include "platform/core/TypeName.h"

class PMAction {
public:
  virtual ~PMAction() = default;
  virtual void Do() {}
  // The kind's name and its public fields as JSON text, for the harness's spending line.
  virtual std::string TypeName() const { return "PMAction"; }
  virtual std::string FieldsJson() const { return "{}"; }
};

// Gives a kind its name and field text from its own JsonFields() table.
template <typename T>
class PMActionOf : public PMAction {
public:
  std::string TypeName() const override { return engine::TypeName<T>(); }
  std::string FieldsJson() const override { return savejson::ToJson(static_cast<const T&>(*this)); }
};

class PMActionScript {
public:
  std::vector<std::shared_ptr<PMAction>> Actions;
};

struct PMActionParam {
  int TimeSpanSec = 0;
  int MaxRunTimeDay = 0;
  int MaxRunTimeSecs = 0;
  std::shared_ptr<PMActionScript> _PMActionScript;
};
