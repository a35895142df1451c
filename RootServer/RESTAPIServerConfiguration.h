// The settings record of the REST API's HTTP server: the record's defaults,
// then the "RESTAPI" application's settings of module "HTTPServer" read over
// them from the machine hive that is current at the first call. Built once, on
// first use; start-up may adjust it before the servers start, and afterwards it
// is only read.
#pragma once

struct HTTPServerConfiguration;

HTTPServerConfiguration& RESTAPIServerConfiguration();
