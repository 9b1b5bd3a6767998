// Pluggable template encryption: TqlxCustomCrypter with its work stream and the
// class variable of the current crypter class, TqlxCrypt (the "rij" layer) and
// AskPassword.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/streams.h"

#include <QString>
#include <memory>

// Creating a crypter makes its class the current one; destroying it leaves
// the class current.
class TqlxCustomCrypter : public TComponent {
  QLX_CLASS_INFO(TqlxCustomCrypter)
public:
  ~TqlxCustomCrypter() override;

  // Whether source, at its current position, is encrypted; when it is, the
  // work stream receives the plain data (key: the password, asked from the
  // user when empty). Source is left where it was when it is not encrypted.
  // The work stream is positioned at its start in every case.
  virtual bool Decrypt(TStream &source, const QString &key) = 0;
  // Encrypts the whole work stream with key into destination.
  virtual void Encrypt(TStream &destination, const QString &key) = 0;

  // The password the last Decrypt of encrypted data used, given or asked;
  // empty before.
  const QString &UsedPassword() const { return usedPassword_; }

  // Makes a new, empty work stream in memory.
  void CreateStream();
  // The work stream; nullptr before CreateStream.
  TStream *Stream() const { return stream_.get(); }

protected:
  // asClass: the class of the object being made, which becomes current.
  TqlxCustomCrypter(TComponent *owner, const TClassInfo &asClass);
  TStream &WorkStream();
  void SetUsedPassword(const QString &value) { usedPassword_ = value; }

private:
  std::unique_ptr<TStream> stream_;
  QString usedPassword_;
};

// The "rij" layer; passwords are keyed by RijPasswordBytes.
class TqlxCrypt : public TqlxCustomCrypter {
  QLX_CLASS_INFO(TqlxCrypt)
public:
  explicit TqlxCrypt(TComponent *owner) : TqlxCrypt(owner, StaticClassInfo()) {}

  bool Decrypt(TStream &source, const QString &key) override;
  void Encrypt(TStream &destination, const QString &key) override;

protected:
  TqlxCrypt(TComponent *owner, const TClassInfo &asClass) : TqlxCustomCrypter(owner, asClass) {}
};

// key when it is not empty; otherwise the password dialog asks, and the typed
// text is the answer (empty when the user cancels).
QString AskPassword(const QString &key);

// The current crypter class; nullptr when none (the start).
const TClassInfo *CrypterClass();
void SetCrypterClass(const TClassInfo *value);
// A new instance of the current crypter class, owned by the caller; nullptr
// when no class is current.
std::unique_ptr<TqlxCustomCrypter> CreateCurrentCrypter();
