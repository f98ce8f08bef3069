/* OpenSSL's application link table, exported by the plug-in. */
#include <openssl/applink.c>
