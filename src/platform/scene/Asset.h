#pragma once

#include <string>

#include "platform/scene/Reflection.h"

namespace nuko {

// Anything loaded from the content folder and shared read-only: data
// records, clips, sprites, templates.
class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;
  // The content-relative name it was loaded by.
  const std::string& assetName() const { return assetName_; }
  void setAssetName(std::string name) { assetName_ = std::move(name); }

 private:
  std::string assetName_;
};

// An authored data record stored as `<name>.json` with its "kind" and fields.
class DataAsset : public Asset, public Reflected {};

// `class Bank : public DataAssetOf<Bank> { static void describe(ClassBuilder<Bank>&); }`
template <class T, class Base = DataAsset>
class DataAssetOf : public Base {
 public:
  using BaseType = Base;
  const ClassInfo& classInfo() const override { return classInfoOf<T>(); }
};

}  // namespace nuko
