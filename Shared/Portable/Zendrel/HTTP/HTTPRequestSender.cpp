#include "Shared/Portable/Zendrel/HTTP/HTTPRequestSender.h"

#include "Shared/Portable/Ascii/CaseFolding.h"
#include "Shared/Portable/Ascii/TextOperations.h"
#include "Shared/Portable/Exceptions/RequirementFailure.h"
#include "Shared/Portable/Net/HTTPHeaderMap.h"
#include "Shared/Portable/Net/URLDecoder.h"
#include "Shared/Portable/Pipeline/Interruptor.h"
#include "Shared/Portable/Platform/Clocks.h"
#include "Shared/Portable/Settings/ConfigurationNumber.h"
#include "Shared/Portable/Zendrel/HTTP/CurlError.h"
#include "Shared/Portable/Zendrel/HTTP/HTTPRequestOptions.h"
#include "Shared/Portable/Zendrel/HTTP/ProgressReceiver.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr long MaxRedirects = 20;
constexpr long DefaultWaitMilliseconds = 10'000;
constexpr std::int32_t TimeoutEasyCode = 28;

std::size_t PostBufferSize() {
  return ConfigurationNumber(ConfigurationScope::ClientSetting, "HTTPRequestSender", "PostBuffer", "Bytes", 1'048'576)
      .Value();
}

bool IsFIPSModeEnabled() noexcept { return EVP_default_properties_is_fips_enabled(nullptr) == 1; }

struct SlistDeleter {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

// A TLS verification callback and its data, as the TLS library's own
// verification hook expects them.
int VerifyThroughCallback(X509_STORE_CTX* storeContext, void* argument) noexcept {
  const auto* options = static_cast<const HTTPRequestOptions*>(argument);
  try {
    return options->verifyCallback(storeContext, options->verifyCallbackData) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

bool StoreHoldsCertificate(X509_STORE* store, X509* certificate) {
  STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
  for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i) {
    X509* held = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
    if (held && X509_cmp(held, certificate) == 0) return true;
  }
  return false;
}

}  // namespace

unsigned long ProxyAuthenticationMethods(UTF8Ref list, bool fipsMode) {
  unsigned long methods = 0;
  if (TrimWhitespace(list).Empty()) {
    methods = CURLAUTH_ANY & ~CURLAUTH_DIGEST_IE;
  } else {
    for (UTF8Ref item : SplitText(list, ",", true, false)) {
      if (EqualsIgnoringCase(item, "basic"))
        methods |= CURLAUTH_BASIC;
      else if (EqualsIgnoringCase(item, "digest"))
        methods |= CURLAUTH_DIGEST;
      else if (EqualsIgnoringCase(item, "negotiate"))
        methods |= CURLAUTH_NEGOTIATE;
      else if (EqualsIgnoringCase(item, "ntlm"))
        methods |= CURLAUTH_NTLM;
      else if (EqualsIgnoringCase(item, "digest_ie"))
        methods |= CURLAUTH_DIGEST_IE;
    }
  }
  if (fipsMode) methods &= ~(CURLAUTH_DIGEST | CURLAUTH_DIGEST_IE);
  const unsigned long filteredAuth = methods;
  ORV_REQUIRE(filteredAuth != CURLAUTH_NONE);
  return filteredAuth;
}

struct HTTPRequestSender::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  std::unique_ptr<curl_slist, SlistDeleter> headerLines;
  // The proxy server and its credentials, kept apart so that the credentials
  // reach the library through its own options, never inside a URL text.
  std::string proxyServer;
  std::string proxyUser;
  std::string proxyPassword;

  ~Handles() {
    if (multi) curl_multi_cleanup(multi);
    if (easy) curl_easy_cleanup(easy);
  }
};

// The library's callbacks. None lets an exception pass into the library: each
// answers with the library's failure value instead, and the library then
// fails the transfer.
struct HTTPRequestSender::Callbacks {
  static std::size_t Header(char* buffer, std::size_t size, std::size_t count, void* data) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    const std::size_t length = size * count;
    try {
      sender.NoteActivity();
      sender.AppendHeaderLine(UTF8Ref(std::string_view(buffer, length)));
      return length;
    } catch (...) {
      return length + 1;
    }
  }

  static std::size_t Write(char* buffer, std::size_t size, std::size_t count, void* data) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    const std::size_t length = size * count;
    try {
      sender.NoteActivity();
      if (!sender.headersComplete_) {
        if (sender.backChannelEnabled_)
          sender.backChannelOffered_ =
              sender.headerBlock_.find("x-orv-sendbackchannel: 1") != std::string::npos;
        sender.headersComplete_ = true;
      }
      if (sender.backChannelEnabled_ && sender.backChannelOffered_) {
        sender.arrivalWriter_.Arrival(sender.receivedTotal_, length,
                                      static_cast<std::uint64_t>(GetMonotonicTime() - sender.bodyStartTime_));
        sender.receivedTotal_ += length;
        sender.SendBackChannel();
      }
      auto& body = sender.body_;
      body.erase(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(sender.bodyConsumed_));
      sender.bodyConsumed_ = 0;
      body.insert(body.end(), buffer, buffer + length);
      return length;
    } catch (...) {
      return 0;
    }
  }

  static std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* data) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    try {
      sender.NoteActivity();
      if (sender.readRange_.Empty() && sender.bodyReceived_ < sender.announcedLength_) {
        // More of the body is still to come from the caller.
        sender.readPaused_ = true;
        return CURL_READFUNC_PAUSE;
      }
      MutableData destination(buffer, size * count);
      CopyIntoRange(sender.readRange_, destination);
      return size * count - destination.Length();
    } catch (...) {
      return CURL_READFUNC_ABORT;
    }
  }

  static int Seek(void* data, curl_off_t offset, int origin) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    try {
      sender.NoteActivity();
      if (offset != 0 || origin != SEEK_SET || sender.windowStart_ >= sender.postBuffer_.size())
        return CURL_SEEKFUNC_FAIL;
      sender.RewindToBufferedBody();
      return CURL_SEEKFUNC_OK;
    } catch (...) {
      return CURL_SEEKFUNC_FAIL;
    }
  }

  static int SocketOption(void* data, curl_socket_t socket, curlsocktype) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    try {
      sender.NoteActivity();
      sender.RewindToBufferedBody();
      sender.socket_ = socket;
      // A new connection must send the body from its start, which only a
      // body still wholly in the post buffer allows.
      if (sender.windowStart_ >= sender.postBuffer_.size()) ThrowRequirementFailure(__FILE__, __LINE__, "false");
      return CURL_SOCKOPT_OK;
    } catch (...) {
      return CURL_SOCKOPT_ERROR;
    }
  }

  static int KeepSocket(void*, curl_socket_t) noexcept { return 0; }

  static CURLcode TLSContext(CURL*, void* context, void* data) noexcept {
    auto& sender = *static_cast<HTTPRequestSender*>(data);
    try {
      sender.NoteActivity();
      auto* ssl = static_cast<SSL_CTX*>(context);
      const HTTPRequestOptions& options = sender.options_;
      if (options.verifyCallback)
        SSL_CTX_set_cert_verify_callback(ssl, VerifyThroughCallback, const_cast<HTTPRequestOptions*>(&options));
      if (options.clientCertificate && options.clientKey) {
        if (SSL_CTX_use_certificate(ssl, options.clientCertificate) != 1) return CURLE_SSL_CERTPROBLEM;
        if (SSL_CTX_use_PrivateKey(ssl, options.clientKey) != 1) return CURLE_SSL_CERTPROBLEM;
        if (options.extraChainCertificate && SSL_CTX_add1_chain_cert(ssl, options.extraChainCertificate) != 1)
          return CURLE_SSL_CERTPROBLEM;
      }
      if (options.trustedCertificate) {
        X509_STORE* store = SSL_CTX_get_cert_store(ssl);
        if (!StoreHoldsCertificate(store, options.trustedCertificate) &&
            X509_STORE_add_cert(store, options.trustedCertificate) != 1)
          return CURLE_SSL_CACERT_BADFILE;
      }
      // TLS 1.2 is the least version this system accepts or offers.
      if (SSL_CTX_set_min_proto_version(ssl, TLS1_2_VERSION) != 1) return CURLE_SSL_CONNECT_ERROR;
      return CURLE_OK;
    } catch (...) {
      return CURLE_ABORTED_BY_CALLBACK;
    }
  }
};

namespace {

template <class Value>
void SetOption(CURL* easy, CURLoption option, Value value) {
  const CURLcode result = curl_easy_setopt(easy, option, value);
  if (result != CURLE_OK) throw curl::Error::FromEasyCode(result, UTF8Ref());
}

void AppendLine(std::unique_ptr<curl_slist, SlistDeleter>& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) throw curl::curl_slist_append_Failed();
  list.release();
  list.reset(extended);
}

}  // namespace

HTTPRequestSender::HTTPRequestSender(const HTTPRequestOptions& options)
    : options_(options),
      handles_(std::make_unique<Handles>()),
      headerValueReceiver_(headerValue_),
      backChannelFiller_(backChannel_),
      arrivalWriter_(backChannelFiller_),
      progressMaker_(*this, *options.progressReceiver, 0) {
  handles_->easy = curl_easy_init();
  if (!handles_->easy) throw curl::easy_init_Failed();
  handles_->multi = curl_multi_init();
  if (!handles_->multi) throw curl::multi_init_Failed();
  postBuffer_.resize(PostBufferSize());

  CURL* easy = handles_->easy;
  SetOption(easy, CURLOPT_NOPROGRESS, 1L);
  SetOption(easy, CURLOPT_NOSIGNAL, 1L);
  SetOption(easy, CURLOPT_READFUNCTION, &Callbacks::Read);
  SetOption(easy, CURLOPT_READDATA, this);
  SetOption(easy, CURLOPT_SEEKFUNCTION, &Callbacks::Seek);
  SetOption(easy, CURLOPT_SEEKDATA, this);
  SetOption(easy, CURLOPT_HEADERFUNCTION, &Callbacks::Header);
  SetOption(easy, CURLOPT_HEADERDATA, this);
  SetOption(easy, CURLOPT_WRITEFUNCTION, &Callbacks::Write);
  SetOption(easy, CURLOPT_WRITEDATA, this);
  SetOption(easy, CURLOPT_SOCKOPTFUNCTION, &Callbacks::SocketOption);
  SetOption(easy, CURLOPT_SOCKOPTDATA, this);
  SetOption(easy, CURLOPT_CONNECTTIMEOUT_MS,
            static_cast<long>(std::clamp<std::int64_t>(options.connectTimeout / 1000, INT_MIN, INT_MAX)));
  SetOption(easy, CURLOPT_SSL_CTX_FUNCTION, &Callbacks::TLSContext);
  SetOption(easy, CURLOPT_SSL_CTX_DATA, this);
  SetOption(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  SetOption(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  SetOption(easy, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
  SetOption(easy, CURLOPT_MAXREDIRS, MaxRedirects);
  // Only HTTP and HTTPS, also where a redirect points.
  SetOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  SetOption(easy, CURLOPT_PROXYAUTH, static_cast<unsigned long>(CURLAUTH_ANY & ~CURLAUTH_DIGEST_IE));
  // Empty proxy credentials: Negotiate then uses the identity of the process.
  SetOption(easy, CURLOPT_PROXYUSERPWD, ":");
}

HTTPRequestSender::~HTTPRequestSender() {
  if (added_) curl_multi_remove_handle(handles_->multi, handles_->easy);
}

void HTTPRequestSender::NoteActivity() {
  options_.interruptor->CheckInterrupt();
  lastActivity_ = GetMonotonicTime();
}

void HTTPRequestSender::StartRequest(UTF8Ref method, UTF8Ref url) {
  NoteActivity();
  headerName_.clear();
  headerValue_.clear();
  if (added_) {
    const CURLMcode removed = curl_multi_remove_handle(handles_->multi, handles_->easy);
    added_ = false;
    if (removed != CURLM_OK) throw curl::Error::FromMultiCode(removed);
  }
  SetOption(handles_->easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  handles_->headerLines.reset();

  written_ = 0;
  windowStart_ = 0;
  readRange_ = ConstData();
  readPaused_ = false;
  announcedLength_ = 0;
  bodyReceived_ = 0;
  contentTypePending_ = true;
  statusLine_.clear();
  headerBlock_.clear();
  body_.clear();
  bodyConsumed_ = 0;
  errorBuffer_[0] = '\0';
  receivedTotal_ = 0;
  headersComplete_ = false;
  transferFinished_ = false;
  backChannelEnabled_ = false;
  backChannelOffered_ = false;

  CURL* easy = handles_->easy;
  if (options_.keepSocket) {
    SetOption(easy, CURLOPT_CLOSESOCKETFUNCTION, &Callbacks::KeepSocket);
    SetOption(easy, CURLOPT_CLOSESOCKETDATA, this);
  }
  url_.assign(url.View());
  SetOption(easy, CURLOPT_URL, url_.c_str());
  method_.assign(method.View());
  // GET mode first: it also turns off upload, POST and a body-less request.
  SetOption(easy, CURLOPT_HTTPGET, 1L);
  SetOption(easy, CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr));
  SetOption(easy, CURLOPT_ACCEPT_ENCODING, static_cast<const char*>(nullptr));
  if (method_ == "POST") {
    SetOption(easy, CURLOPT_POST, 1L);
  } else if (method_ == "PUT") {
    SetOption(easy, CURLOPT_UPLOAD, 1L);
  } else if (method_ == "HEAD") {
    // A HEAD answer has no body, whatever length it announces.
    SetOption(easy, CURLOPT_NOBODY, 1L);
  } else if (method_ != "GET") {
    SetOption(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
  }

  SetOption(easy, CURLOPT_USERAGENT, options_.userAgent.ToStdString().c_str());
  if (!options_.userName.Empty()) {
    SetOption(easy, CURLOPT_USERNAME, options_.userName.ToStdString().c_str());
    // Without a challenge no method is chosen, so the credentials go only to
    // a server that asks for them, by the safest method it offers.
    SetOption(easy, CURLOPT_HTTPAUTH, static_cast<unsigned long>(CURLAUTH_ANY & ~CURLAUTH_DIGEST_IE));
  }
  if (!options_.password.Empty()) SetOption(easy, CURLOPT_PASSWORD, options_.password.ToStdString().c_str());

  if (!options_.proxy.Empty()) {
    const UTF8Ref proxy = options_.proxy.Ref();
    const std::string_view text = proxy.View();
    // User and password are percent-encoded: the first "@" ends them.
    const auto at = text.find('@');
    handles_->proxyServer.assign(at == std::string_view::npos ? text : text.substr(at + 1));
    SetOption(easy, CURLOPT_PROXY, handles_->proxyServer.c_str());
    if (at != std::string_view::npos) {
      const std::string_view credentials = text.substr(0, at);
      const auto colon = credentials.find(':');
      handles_->proxyUser = URLDecode(ConstData(credentials.substr(0, colon))).ToStdString();
      handles_->proxyPassword =
          colon == std::string_view::npos ? std::string() : URLDecode(ConstData(credentials.substr(colon + 1))).ToStdString();
      SetOption(easy, CURLOPT_PROXYUSERNAME, handles_->proxyUser.c_str());
      SetOption(easy, CURLOPT_PROXYPASSWORD, handles_->proxyPassword.c_str());
    }
    if (!options_.noProxy.Empty()) SetOption(easy, CURLOPT_NOPROXY, options_.noProxy.ToStdString().c_str());
    if (options_.proxyTunnel) SetOption(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
    SetOption(easy, CURLOPT_PROXYAUTH, ProxyAuthenticationMethods(options_.proxyAuthMethods, IsFIPSModeEnabled()));
  } else {
    // No proxy means none: the library would otherwise take one from the
    // environment.
    SetOption(easy, CURLOPT_PROXY, "");
  }

  if (options_.caFile) SetOption(easy, CURLOPT_CAINFO, options_.caFile->c_str());
  SetOption(easy, CURLOPT_SSL_VERIFYPEER, options_.verifyPeer ? 1L : 0L);
  SetOption(easy, CURLOPT_SSL_VERIFYHOST, options_.verifyHost ? 2L : 0L);

  if (!options_.keepConnection && !options_.proxy.Empty()) AppendLine(handles_->headerLines, "Connection: close");
  // No interim 100 response is waited for before the body.
  AppendLine(handles_->headerLines, "Expect:");
}

DataReceiver& HTTPRequestSender::StartHeader(UTF8Ref name) {
  NoteActivity();
  headerName_.assign(name.View());
  headerValue_.clear();
  return headerValueReceiver_;
}

void HTTPRequestSender::EndHeader() {
  NoteActivity();
  CheckHTTPHeaderText(headerName_);
  CheckHTTPHeaderText(headerValue_);
  if (EqualsIgnoringCase(headerName_, "Accept-Encoding")) {
    SetOption(handles_->easy, CURLOPT_ACCEPT_ENCODING, headerValue_.c_str());
    return;
  }
  if (EqualsIgnoringCase(headerName_, "Content-Type")) contentTypePending_ = false;
  AppendLine(handles_->headerLines, headerName_ + ": " + headerValue_);
}

DataReceiver& HTTPRequestSender::StartBody(std::uint64_t length, UTF8Ref contentType) {
  NoteActivity();
  announcedLength_ = length;
  if ((method_ == "POST" || method_ == "PUT") && length != 0 && contentTypePending_) {
    CheckHTTPHeaderText(contentType);
    AppendLine(handles_->headerLines, "Content-Type: " + contentType.ToStdString());
  }
  CURL* easy = handles_->easy;
  if (!options_.range.Empty()) SetOption(easy, CURLOPT_RANGE, options_.range.ToStdString().c_str());
  SetOption(easy, CURLOPT_HTTPHEADER, handles_->headerLines.get());
  SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
  SetOption(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
  const CURLMcode added = curl_multi_add_handle(handles_->multi, easy);
  if (added != CURLM_OK) throw curl::Error::FromMultiCode(added);
  added_ = true;
  if (options_.throttle.dynamicEnabled) {
    backChannelEnabled_ = true;
    bodyStartTime_ = GetMonotonicTime();
    arrivalWriter_.Start();
  }
  progressMaker_.SetTargets(*this, *options_.progressReceiver, length);
  return progressMaker_;
}

void HTTPRequestSender::EndRequest() {}

void HTTPRequestSender::Start() {}

void HTTPRequestSender::Receive(ConstData range) {
  bodyReceived_ += range.Length();
  MutableData free(postBuffer_.data() + written_, postBuffer_.data() + postBuffer_.size());
  const std::size_t before = free.Length();
  CopyIntoRange(range, free);
  written_ += before - free.Length();
  Offer(ConstData(postBuffer_.data() + windowStart_, postBuffer_.data() + written_));
  windowStart_ = written_;
  Offer(range);
}

void HTTPRequestSender::End() {}

void HTTPRequestSender::Offer(ConstData range) {
  readRange_ = range;
  while (!readRange_.Empty() && !transferFinished_) Pump();
}

void HTTPRequestSender::RewindToBufferedBody() noexcept {
  readRange_ = ConstData(postBuffer_.data(), postBuffer_.data() + written_);
}

void HTTPRequestSender::AppendHeaderLine(UTF8Ref line) {
  const std::string_view text = line.View();
  if (text.starts_with("HTTP/")) {
    headerBlock_.clear();
    statusLine_.assign(text);
  } else {
    headerBlock_.append(text);
  }
}

void HTTPRequestSender::SendBackChannel() {
  if (backChannel_.empty() || socket_ < 0) return;
  const ssize_t sent = send(socket_, backChannel_.data(), backChannel_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent > 0) backChannel_.erase(0, static_cast<std::size_t>(sent));
}

void HTTPRequestSender::Wait() {
  long timeout = -1;
  if (curl_multi_timeout(handles_->multi, &timeout) != CURLM_OK || timeout == 0) return;
  if (timeout < 0) timeout = DefaultWaitMilliseconds;
  timeout = std::min(timeout, DefaultWaitMilliseconds);
  // Wake up in time to notice a transfer that has gone quiet for too long.
  if (options_.inactivityTimeout != 0) {
    const std::int64_t quietFor = GetMonotonicTime() - lastActivity_;
    const std::int64_t left = (options_.inactivityTimeout - quietFor) / 1000 + 1;
    timeout = static_cast<long>(std::clamp<std::int64_t>(left, 1, timeout));
  }
  int ready = 0;
  const CURLMcode waited = curl_multi_wait(handles_->multi, nullptr, 0, static_cast<int>(timeout), &ready);
  if (waited != CURLM_OK) throw curl::Error::FromMultiCode(waited);
}

void HTTPRequestSender::Pump() {
  options_.interruptor->CheckInterrupt();
  if (readPaused_ && (!readRange_.Empty() || bodyReceived_ >= announcedLength_)) {
    readPaused_ = false;
    const CURLcode resumed = curl_easy_pause(handles_->easy, CURLPAUSE_CONT);
    if (resumed != CURLE_OK) throw curl::Error::FromEasyCode(resumed, UTF8Ref());
  }
  Wait();
  int running = 0;
  CURLMcode performed;
  do {
    performed = curl_multi_perform(handles_->multi, &running);
  } while (performed == CURLM_CALL_MULTI_PERFORM);
  if (performed != CURLM_OK) throw curl::Error::FromMultiCode(performed);
  if (running == 0 && !transferFinished_) {
    transferFinished_ = true;
    int queued = 0;
    const CURLMsg* message = curl_multi_info_read(handles_->multi, &queued);
    if (!message) throw curl::multi_info_read_Failed();
    if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK)
      throw curl::Error::FromEasyCode(message->data.result, UTF8Ref(std::string_view(errorBuffer_)));
    if (backChannelEnabled_) {
      backChannelEnabled_ = false;
      arrivalWriter_.End();
    }
  }
  if (options_.inactivityTimeout != 0 && GetMonotonicTime() - lastActivity_ > options_.inactivityTimeout)
    throw curl::Error::FromEasyCode(TimeoutEasyCode, UTF8Ref());
}

void HTTPRequestSender::WaitForHead() {
  while (!headersComplete_ && !transferFinished_) Pump();
}

std::uint32_t HTTPRequestSender::GetStatusCode() {
  WaitForHead();
  return ReadStatusCode(statusLine_);
}

UTF8Ref HTTPRequestSender::GetReasonPhrase() {
  WaitForHead();
  return ReadReasonPhrase(statusLine_);
}

UTF8Ref HTTPRequestSender::GetHeaders() {
  WaitForHead();
  return headerBlock_;
}

DataReader& HTTPRequestSender::GetBodyReader() { return *this; }

void HTTPRequestSender::Rewind() { throw HTTPResponseBodyNotRewindable(); }

bool HTTPRequestSender::AtEnd() { return transferFinished_ && bodyConsumed_ == body_.size(); }

void HTTPRequestSender::ReadSome(MutableData& range) {
  for (;;) {
    ConstData buffered(body_.data() + bodyConsumed_, body_.data() + body_.size());
    const std::size_t before = buffered.Length();
    CopyIntoRange(buffered, range);
    bodyConsumed_ += before - buffered.Length();
    if (range.Empty() || transferFinished_) return;
    while (bodyConsumed_ == body_.size() && !transferFinished_) Pump();
  }
}
