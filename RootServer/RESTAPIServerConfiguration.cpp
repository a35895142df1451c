#include "RootServer/RESTAPIServerConfiguration.h"

#include "Shared/Portable/Net/HTTPServerConfiguration.h"

HTTPServerConfiguration& RESTAPIServerConfiguration() {
  static HTTPServerConfiguration configuration(UTF8Ref("RESTAPI"));
  return configuration;
}
