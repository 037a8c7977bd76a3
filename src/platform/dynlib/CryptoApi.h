#pragma once

#include "dynlib/SharedLibrary.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

// The functions velmo calls of libcrypto: the key derivation and HMAC that check AES-encrypted archive
// entries.
// The library is opened on first use (see SharedLibrary); a function missing
// from this list does not link, since the library itself is not linked.
#define VELMO_CRYPTO_FUNCTIONS(X) \
    X(EVP_sha1) \
    X(HMAC) \
    X(PKCS5_PBKDF2_HMAC_SHA1)

namespace dynlib {

struct CryptoApi : LibraryFunctions {
    VELMO_CRYPTO_FUNCTIONS(VELMO_DYNLIB_TABLE_FIELD)
};

// Opens libcrypto on the first call. When it cannot be loaded, or lacks one of the
// functions, available() is false and error says why: call none of them then.
const CryptoApi &cryptoApi();

} // namespace dynlib
