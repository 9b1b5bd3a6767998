// The CUPS spooler: destinations, IPP attributes and streamed jobs.
#include "platform/printing/cups_back_end.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_library.h"

#include <cups/cups.h>

namespace {

#define QLX_CUPS_FUNCTIONS(F)                                                                                       \
  F(cupsAddOption) F(cupsCancelJob2) F(cupsCopyDestInfo) F(cupsCreateJob) F(cupsEncryption)                         \
  F(cupsFindDestDefault) F(cupsFindDestSupported) F(cupsFinishDocument) F(cupsFreeDestInfo) F(cupsFreeDests)        \
  F(cupsFreeOptions) F(cupsGetDestMediaByIndex) F(cupsGetDestMediaByName) F(cupsGetDestMediaCount)                  \
  F(cupsGetDests2) F(cupsGetNamedDest) F(cupsLastErrorString) F(cupsLocalizeDestMedia) F(cupsLocalizeDestValue)     \
  F(cupsServer) F(cupsStartDocument) F(cupsWriteRequestData) F(httpClose) F(httpConnect2) F(httpSetTimeout)         \
  F(ippGetCount) F(ippGetInteger) F(ippGetResolution) F(ippGetString) F(ippGetValueTag) F(ippPort)

QLX_SYSTEM_FUNCTION_TABLE(TCupsFunctions, QLX_CUPS_FUNCTIONS);

// libcups, loaded by the first request to the spooler.
const TCupsFunctions &Cups() { return LoadedFunctions<TCupsFunctions, EPrinter>("the CUPS library", {"libcups.so.2"}); }

// Without the library the printer lists are those of an unreachable
// scheduler; starting a job says why it cannot be printed.
bool CupsLoaded() {
  try {
    Cups();
    return true;
  } catch (const EPrinter &) {
    return false;
  }
}

constexpr int ConnectTimeoutMs = 5000;
constexpr double RequestTimeoutSeconds = 30.0;

struct THttpClose {
  void operator()(http_t *http) const { Cups().httpClose(http); }
};
using THttp = std::unique_ptr<http_t, THttpClose>;

struct TDestsFree {
  int count = 0;
  cups_dest_t *dests = nullptr;
  ~TDestsFree() { Cups().cupsFreeDests(count, dests); }
};

struct TInfoFree {
  void operator()(cups_dinfo_t *info) const { Cups().cupsFreeDestInfo(info); }
};

struct TOptions {
  int count = 0;
  cups_option_t *options = nullptr;
  ~TOptions() { Cups().cupsFreeOptions(count, options); }
  void Add(const char *name, const QString &value) {
    if (!value.isEmpty())
      count = Cups().cupsAddOption(name, value.toUtf8().constData(), count, &options);
  }
};

QString LastError() { return QString::fromUtf8(Cups().cupsLastErrorString()); }

// A connection to server ("/path/of/socket", "host" or "host:port").
THttp Connect(const QString &server) {
  QByteArray host = server.isEmpty() ? QByteArray(Cups().cupsServer()) : server.toUtf8();
  int port = Cups().ippPort();
  int colon = host.lastIndexOf(':');
  if (!host.startsWith('/') && colon > 0 && host.indexOf(':') == colon) {
    bool ok = false;
    int given = host.mid(colon + 1).toInt(&ok);
    if (ok) {
      port = given;
      host.truncate(colon);
    }
  }
  http_t *http = Cups().httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                                     ConnectTimeoutMs, nullptr);
  if (http)
    Cups().httpSetTimeout(http, RequestTimeoutSeconds, nullptr, nullptr);
  return THttp(http);
}

// "queue/instance" split into its parts.
std::pair<QByteArray, QByteArray> SplitName(const QString &printer) {
  int slash = printer.indexOf('/');
  if (slash < 0)
    return {printer.toUtf8(), QByteArray()};
  return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

QString AttributeString(ipp_attribute_t *attribute, int index = 0) {
  if (!attribute || index >= Cups().ippGetCount(attribute))
    return QString();
  const char *text = Cups().ippGetString(attribute, index, nullptr);
  return text ? QString::fromUtf8(text) : QString();
}

std::vector<QString> AttributeStrings(ipp_attribute_t *attribute) {
  std::vector<QString> values;
  for (int i = 0; attribute && i < Cups().ippGetCount(attribute); ++i)
    values.push_back(AttributeString(attribute, i));
  return values;
}

class TDestination {
public:
  TDestination(http_t *http, const QString &printer) : http_(http) {
    auto [name, instance] = SplitName(printer);
    dest_ = Cups().cupsGetNamedDest(http, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (dest_)
      info_.reset(Cups().cupsCopyDestInfo(http, dest_));
  }
  ~TDestination() { Cups().cupsFreeDests(dest_ ? 1 : 0, dest_); }
  TDestination(const TDestination &) = delete;
  TDestination &operator=(const TDestination &) = delete;

  cups_dest_t *Dest() const { return dest_; }
  bool HasInfo() const { return info_ != nullptr; }
  ipp_attribute_t *Supported(const char *name) const {
    return Cups().cupsFindDestSupported(http_, dest_, info_.get(), name);
  }
  ipp_attribute_t *Default(const char *name) const {
    return Cups().cupsFindDestDefault(http_, dest_, info_.get(), name);
  }

  TMediaInfo Medium(cups_size_t &size) const {
    const char *display = Cups().cupsLocalizeDestMedia(http_, dest_, info_.get(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
    return TMediaInfo{QString::fromUtf8(size.media),
                      QString::fromUtf8(display ? display : size.media),
                      size.width,
                      size.length,
                      size.left,
                      size.top,
                      size.right,
                      size.bottom};
  }

  std::vector<TMediaInfo> Media() const {
    std::vector<TMediaInfo> media;
    for (const QString &name : AttributeStrings(Supported("media"))) {
      if (name.startsWith(QLatin1String("custom_min_")) || name.startsWith(QLatin1String("custom_max_")))
        continue;
      cups_size_t size;
      if (Cups().cupsGetDestMediaByName(http_, dest_, info_.get(), name.toUtf8().constData(), CUPS_MEDIA_FLAGS_DEFAULT,
                                        &size)) {
        // The size found may be a variant of the name ("..._borderless"); the
        // printer's default and its jobs know the medium by the name it lists.
        TMediaInfo medium = Medium(size);
        medium.pwgName = name;
        media.push_back(medium);
      }
    }
    if (!media.empty())
      return media;
    int count = Cups().cupsGetDestMediaCount(http_, dest_, info_.get(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
      cups_size_t size;
      if (Cups().cupsGetDestMediaByIndex(http_, dest_, info_.get(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        media.push_back(Medium(size));
    }
    return media;
  }

  QString Localized(const char *option, const QString &value) const {
    // Without a translation CUPS hands back the value it was given: the bytes
    // must outlive the call.
    const QByteArray bytes = value.toUtf8();
    const char *text = Cups().cupsLocalizeDestValue(http_, dest_, info_.get(), option, bytes.constData());
    return text ? QString::fromUtf8(text) : value;
  }

  // Dots per inch across and down; 0, 0 when the printer states none.
  std::pair<int, int> Resolution() const {
    ipp_attribute_t *attribute = Default("printer-resolution");
    if (!attribute || Cups().ippGetValueTag(attribute) != IPP_TAG_RESOLUTION)
      attribute = Supported("printer-resolution");
    if (!attribute || Cups().ippGetValueTag(attribute) != IPP_TAG_RESOLUTION || Cups().ippGetCount(attribute) < 1)
      return {0, 0};
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = Cups().ippGetResolution(attribute, 0, &y, &units);
    if (units == IPP_RES_PER_CM)
      return {int(x * 2.54 + 0.5), int(y * 2.54 + 0.5)};
    return {x, y};
  }

private:
  http_t *http_;
  cups_dest_t *dest_ = nullptr;
  std::unique_ptr<cups_dinfo_t, TInfoFree> info_;
};

class TCupsJob : public TSpoolJob {
public:
  TCupsJob(THttp http, QString server, QByteArray queue, int id)
      : http_(std::move(http)), server_(std::move(server)), queue_(std::move(queue)), id_(id) {}

  ~TCupsJob() override {
    if (finished_)
      return;
    // The document request on the job's connection is unfinished: drop it and
    // cancel the job on a fresh connection.
    http_.reset();
    if (THttp http = Connect(server_))
      Cups().cupsCancelJob2(http.get(), queue_.constData(), id_, 1);
  }

  void StartDocument(const QByteArray &title, const QByteArray &format) {
    if (Cups().cupsStartDocument(http_.get(), queue_.constData(), id_, title.constData(), format.constData(), 1) !=
        HTTP_STATUS_CONTINUE)
      throw EPrinter(QStringLiteral("Printer \"%1\" did not take the document of job %2: %3")
                         .arg(QString::fromUtf8(queue_))
                         .arg(id_)
                         .arg(LastError()));
  }

  void Write(const QByteArray &bytes) override {
    if (Cups().cupsWriteRequestData(http_.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE)
      throw EPrinter(QStringLiteral("Sending job %1 to printer \"%2\" failed: %3")
                         .arg(id_)
                         .arg(QString::fromUtf8(queue_), LastError()));
  }

  int Finish() override {
    if (Cups().cupsFinishDocument(http_.get(), queue_.constData()) != IPP_STATUS_OK)
      throw EPrinter(QStringLiteral("Printer \"%1\" did not accept job %2: %3")
                         .arg(QString::fromUtf8(queue_))
                         .arg(id_)
                         .arg(LastError()));
    finished_ = true;
    return id_;
  }

private:
  THttp http_;
  QString server_;
  QByteArray queue_;
  int id_;
  bool finished_ = false;
};

} // namespace

TCupsBackEnd::TCupsBackEnd(QString server) : server_(std::move(server)) {}

std::vector<TPrinterEntry> TCupsBackEnd::Printers() {
  std::vector<TPrinterEntry> entries;
  if (!CupsLoaded())
    return entries;
  THttp http = Connect(server_);
  if (!http)
    return entries;
  TDestsFree dests;
  dests.count = Cups().cupsGetDests2(http.get(), &dests.dests);
  for (int i = 0; i < dests.count; ++i) {
    const cups_dest_t &dest = dests.dests[i];
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance)
      name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    entries.push_back({name, dest.is_default != 0});
  }
  return entries;
}

QString TCupsBackEnd::DefaultPrinter() {
  for (const TPrinterEntry &entry : Printers())
    if (entry.isDefault)
      return entry.name;
  return QString();
}

std::optional<TPrinterAttributes> TCupsBackEnd::Attributes(const QString &printer) {
  if (!CupsLoaded())
    return std::nullopt;
  THttp http = Connect(server_);
  if (!http)
    return std::nullopt;
  TDestination destination(http.get(), printer);
  if (!destination.HasInfo())
    return std::nullopt;
  TPrinterAttributes attributes;
  std::tie(attributes.dpiX, attributes.dpiY) = destination.Resolution();
  attributes.media = destination.Media();
  attributes.defaultMedia = AttributeString(destination.Default("media"));
  ipp_attribute_t *orientation = destination.Default("orientation-requested");
  attributes.defaultLandscape = orientation && Cups().ippGetValueTag(orientation) == IPP_TAG_ENUM &&
                                Cups().ippGetInteger(orientation, 0) == IPP_ORIENT_LANDSCAPE;
  for (const QString &keyword : AttributeStrings(destination.Supported("media-source")))
    attributes.trays.push_back({keyword, destination.Localized("media-source", keyword)});
  attributes.defaultTray = AttributeString(destination.Default("media-source"));
  attributes.sides = AttributeStrings(destination.Supported("sides"));
  attributes.defaultSides = AttributeString(destination.Default("sides"));
  return attributes;
}

std::unique_ptr<TSpoolJob> TCupsBackEnd::StartJob(const QString &printer, const TJobTicket &ticket,
                                                  const QString &format) {
  THttp http = Connect(server_);
  if (!http)
    throw EPrinter(QStringLiteral("Cannot reach the print spooler for printer \"%1\": %2").arg(printer, LastError()));
  auto [queue, instance] = SplitName(printer);
  TOptions options;
  // An instance is the queue with saved settings: they go first, the ticket's win.
  if (!instance.isEmpty()) {
    TDestination destination(http.get(), printer);
    if (cups_dest_t *dest = destination.Dest())
      for (int i = 0; i < dest->num_options; ++i)
        options.count =
            Cups().cupsAddOption(dest->options[i].name, dest->options[i].value, options.count, &options.options);
  }
  if (ticket.copies > 1)
    options.Add("copies", QString::number(ticket.copies));
  options.Add("media", ticket.media);
  options.Add("media-source", ticket.tray);
  options.Add("sides", ticket.sides);
  QByteArray title = ticket.title.toUtf8();
  int id = Cups().cupsCreateJob(http.get(), queue.constData(), title.constData(), options.count, options.options);
  if (id <= 0)
    throw EPrinter(QStringLiteral("Printer \"%1\" did not accept the job \"%2\": %3")
                       .arg(printer, ticket.title, LastError()));
  // A job whose document does not start is cancelled when it is dropped.
  auto job = std::make_unique<TCupsJob>(std::move(http), server_, queue, id);
  job->StartDocument(title, format.toUtf8());
  return job;
}
