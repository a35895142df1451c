// The vocabulary that clients, relays and servers speak to each other: the
// fields and types of registration, command-poll and notification requests,
// the result words written back, the header names of the relay interface,
// the names of gathered site files and the tunnelling relay's gateway
// replies. These bytes are the wire format: clients match them exactly, so a
// value is never changed, and header names are always written in lower case.
#pragma once

#include <string_view>

// Fields of registration, command-poll and notification requests.
inline constexpr std::string_view RequestTypeField = "RequestType";
inline constexpr std::string_view BodyField = "Body";
inline constexpr std::string_view ComputerIDField = "ComputerID";
inline constexpr std::string_view ParentIDField = "ParentID";
inline constexpr std::string_view SequenceNumberField = "SequenceNumber";
inline constexpr std::string_view RelayPathField = "RelayPath";
inline constexpr std::string_view ClientVersionField = "ClientVersion";
inline constexpr std::string_view RelayVersionField = "RelayVersion";
inline constexpr std::string_view MinRelayVersionField = "MinRelayVersion";
inline constexpr std::string_view MaxChildrenField = "MaxChildren";
inline constexpr std::string_view MaxRelayChildrenField = "MaxRelayChildren";
inline constexpr std::string_view IsRelayField = "IsRelay";
inline constexpr std::string_view MinHopsField = "MinHops";
inline constexpr std::string_view MaxHopsField = "MaxHops";
inline constexpr std::string_view RootField = "Root";
inline constexpr std::string_view RequiresProxyField = "RequiresProxy";
inline constexpr std::string_view AdapterInfoField = "AdapterInfo";
inline constexpr std::string_view AdapterIpv6Field = "AdapterIpv6";
inline constexpr std::string_view ArgumentField = "Argument";
inline constexpr std::string_view Argument1MVField = "Argument1MV";
inline constexpr std::string_view Argument2Field = "Argument2";
inline constexpr std::string_view WOLSubnetField = "WOLSubnet";
inline constexpr std::string_view WOLPayloadField = "WOLPayload";
inline constexpr std::string_view PushNotifyTypeField = "PushNotifyType";
inline constexpr std::string_view PushNotifyPayloadField = "PushNotifyPayload";

// Values of RequestTypeField, in the order the registration plug-in tests
// them when it dispatches a GET request.
inline constexpr std::string_view RegisterMeRequest = "RegisterMe";
inline constexpr std::string_view RegisterMe60Request = "RegisterMe60";
inline constexpr std::string_view InvalidateAndReRegisterMeRequest = "InvalidateAndReRegisterMe";
inline constexpr std::string_view VersionRequest = "Version";
inline constexpr std::string_view GetComputerIDRequest = "GetComputerID";
inline constexpr std::string_view FetchCommandsRequest = "FetchCommands";
inline constexpr std::string_view IsDescendantRequest = "IsDescendant";
inline constexpr std::string_view NotifyClientRequest = "NotifyClient";
inline constexpr std::string_view NotifyAllClientsRequest = "NotifyAllClients";

// Result words of registration and command answers. A refusal is the lines
// RelayRejectClientResult, the reason word, the limit, each ending in CR LF.
inline constexpr std::string_view SuccessResult = "Success";
inline constexpr std::string_view InvalidSequenceNumberResult = "Invalid Sequence Number";
inline constexpr std::string_view InvalidRegistrationSignatureResult = "Invalid Registration Signature";
inline constexpr std::string_view ClientSignatureRequiredResult = "Client Signature Required";
inline constexpr std::string_view RelayRejectClientResult = "RelayRejectClient";
inline constexpr std::string_view TooManyChildrenResult = "TooManyChildren";
inline constexpr std::string_view TooManyChildRelaysResult = "TooManyChildRelays";

// Header names of the relay interface. A relay forwards to its parent every
// request header whose name begins with ItClientHeaderPrefix.
inline constexpr std::string_view ItClientHeaderPrefix = "x-orvane-itclient";
inline constexpr std::string_view DeploymentSerialNumberHeader = "x-orvane-itclient-deployment-serial-number";
inline constexpr std::string_view RegisterSignatureHeader = "x-orvane-itclient-register-signature";
inline constexpr std::string_view RegisterMacListHeader = "x-orvane-itclient-register-mac-list";
inline constexpr std::string_view RegisterHardwareInfoHeader = "x-orvane-itclient-register-hardware-info";
inline constexpr std::string_view RegisterHardwareTypeHeader = "x-orvane-itclient-register-hardware-type";
inline constexpr std::string_view GetComputerIDResultHeader = "x-orvane-itclient-getcomputerid-result";
inline constexpr std::string_view IsDescendantResultHeader = "x-orvane-itclient-isdescendant-result";
// The first words of command lines in a command-poll answer.
inline constexpr std::string_view CommandRegisterHeader = "x-orv-command-register";
inline constexpr std::string_view CommandForceRefreshHeader = "x-orv-command-forcerefresh";
inline constexpr std::string_view CommandResendReportHeader = "x-orv-command-resendreport";
// Spelled so on the wire: one "s" between "ha" and "iteversion".
inline constexpr std::string_view CommandHasSiteVersionHeader = "x-orv-command-hasiteversion";
inline constexpr std::string_view WakeOnLANAdapterInfoHeader = "x-orv-wakeonlan-adapterinfo";
inline constexpr std::string_view PersistentConnectionHeader = "x-orv-persistent-connection";
inline constexpr std::string_view PersistentAddressHeader = "x-orv-persistent-address";
inline constexpr std::string_view PersistentSubnetHeader = "x-orv-persistent-subnet";
// A request that carries it is refused by the relay HTTP server (403).
inline constexpr std::string_view DMZPersistentHeader = "x-orv-dmz-persistent-header";
inline constexpr std::string_view GatherMirrorStatusHeader = "x-orv-gather-mirror-status";
inline constexpr std::string_view DownloadMirrorStatusHeader = "x-orv-download-mirror-status";

// Other names of the relay interface.
inline constexpr std::string_view RelayControlServerName = "__Relay_Control_Server1";
// The query field of "update-client-certificate" that names the computer.
inline constexpr std::string_view ClientCertificateComputerIDField = "computer-id";
inline constexpr std::string_view GatherAgentName = "Orvane ORVGather";
inline constexpr std::string_view SiteDirectoryListingName = "__sdirlist";
inline constexpr std::string_view CompressedSiteDirectoryListingName = "__sdirlistc";
inline constexpr std::string_view FullSiteName = "__fullsite";
inline constexpr std::string_view CustomSitePrefix = "CustomSite_";
inline constexpr std::string_view MirrorSitePrefix = "hestralmirror_";

// Whole responses, without headers or body, written raw to a tunnelled
// client when its upstream connection fails: refused, timed out, any other
// failure.
inline constexpr std::string_view BadGatewayReply = "HTTP/1.1 502 Bad Gateway\r\n\r\n";
inline constexpr std::string_view GatewayTimeoutReply = "HTTP/1.1 504 Gateway Timeout\r\n\r\n";
inline constexpr std::string_view InternalServerErrorReply = "HTTP/1.1 500 Internal Server Error\r\n\r\n";
