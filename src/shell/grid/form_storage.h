// TFormStorage: a form's layout storage — an application storage (an ini file
// or the settings store, not owned) that the controls of a form load their
// layout from and save it to, all together, when the storage restores or
// saves. A control takes part through a TFormStorageLink.
#pragma once

#include <functional>
#include <vector>

class TCustomIniFile;
class TFormStorageLink;

class TFormStorage {
public:
  TFormStorage() = default;
  // Its links stay behind without a storage.
  ~TFormStorage();
  TFormStorage(const TFormStorage &) = delete;
  TFormStorage &operator=(const TFormStorage &) = delete;

  TCustomIniFile *AppStorage() const { return appStorage_; }
  void SetAppStorage(TCustomIniFile *value) { appStorage_ = value; }
  // Every link loads, or saves, its layout.
  void RestoreFormPlacement();
  void SaveFormPlacement();

private:
  friend class TFormStorageLink;
  TCustomIniFile *appStorage_ = nullptr;
  std::vector<TFormStorageLink *> links_;
};

class TFormStorageLink {
public:
  TFormStorageLink() = default;
  // Leaves its storage.
  ~TFormStorageLink();
  TFormStorageLink(const TFormStorageLink &) = delete;
  TFormStorageLink &operator=(const TFormStorageLink &) = delete;

  TFormStorage *Storage() const { return storage_; }
  void SetStorage(TFormStorage *value);
  std::function<void()> OnLoad, OnSave;

private:
  friend class TFormStorage;
  TFormStorage *storage_ = nullptr;
};
