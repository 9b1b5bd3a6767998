// The crypter base with its work stream and class variable, the "rij" crypter
// and the password question.
#include "report/document/crypter.h"

#include "report/resources/password_form.h"
#include "report/streams/layer_streams.h"
#include "report/streams/plugin_class.h"
#include "report/streams/rij_cipher.h"

namespace {
// Decrypts and encrypts data through an in-memory work stream and keeps the class new crypters are
// made from. Decrypt recognises encrypted data by its leading magic, settles the password and
// fills the work stream; Encrypt turns that stream's content into encrypted output.
const TClassInfo *currentCrypterClass = nullptr;
} // namespace

const TClassInfo *CrypterClass() { return currentCrypterClass; }

void SetCrypterClass(const TClassInfo *value) { currentCrypterClass = value; }

std::unique_ptr<TqlxCustomCrypter> CreateCurrentCrypter() {
  return CreatePluginInstance<TqlxCustomCrypter>(currentCrypterClass);
}

QString AskPassword(const QString &key) {
  if (!key.isEmpty())
    return key;
  QString password;
  // A cancelled dialog gives the same empty result as confirming an empty field, so callers cannot
  // tell the two apart.
  return TqlxPasswordForm().ShowModal(password) ? password : QString();
}

// --- TqlxCustomCrypter -----------------------------------------------------------

const TClassInfo &TqlxCustomCrypter::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCustomCrypter, TComponent>("TqlxCustomCrypter");
  return info;
}

TqlxCustomCrypter::TqlxCustomCrypter(TComponent *owner, const TClassInfo &asClass) : TComponent(owner) {
  currentCrypterClass = &asClass;
}

TqlxCustomCrypter::~TqlxCustomCrypter() = default;

void TqlxCustomCrypter::CreateStream() { stream_ = std::make_unique<TMemoryStream>(); }

TStream &TqlxCustomCrypter::WorkStream() {
  if (!stream_)
    CreateStream();
  return *stream_;
}

// --- TqlxCrypt ---------------------------------------------------------------------

const TClassInfo &TqlxCrypt::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxCrypt, TqlxCustomCrypter>("TqlxCrypt");
  return info;
}

bool TqlxCrypt::Decrypt(TStream &source, const QString &key) {
  TStream &work = WorkStream();
  // Checked before the password is settled, so plain data never brings up the dialog.
  if (!PeekMagic(source, kRijMagic, kRijMagicLength)) {
    work.SetPosition(0);
    return false;
  }
  // Kept before decryption starts, so UsedPassword reports this attempt even if DecryptStream
  // raises.
  SetUsedPassword(AskPassword(key));
  const AnsiString password = RijPasswordBytes(UsedPassword());
  RefillWorkStream(work, [&](TStream &target) { DecryptStream(source, target, password); });
  return true;
}

// Unlike Decrypt, uses key as given: an empty one opens no dialog, and UsedPassword stays
// unchanged.
void TqlxCrypt::Encrypt(TStream &destination, const QString &key) {
  EncryptStream(WorkStream(), destination, RijPasswordBytes(key));
}
