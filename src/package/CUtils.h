#pragma once

#include <string>

// Text forms the package index can take.
enum EStringEncoding { ENCODING_HEX = 16, ENCODING_BASE32 = 32, ENCODING_BASE64 = 64 };

// Key numbers of the built-in enciphering keys; the exhibit index uses KEY_EEX.
inline constexpr int KEY_EEX = 2;

// Static helpers of the package: fingerprints, the base-32/Base64/hex text forms, and enciphered strings.
// Byte buffers are held in std::string.
class CUtils {
public:
    // SHA-1 of every byte of the file; false and an empty fingerprint when it cannot be read.
    static bool FingerprintFile(const std::string& path, std::string& fingerprint);

    // Base 32 over "ABCDEFGHJKMNPQRSTUWXYZ0123456789", no padding, hyphens between groups of four.
    static std::string EncodeBase32(const std::string& bytes);
    // Ignores hyphens and case; stops at the first other character; keeps only complete bytes.
    static std::string DecodeBase32(const std::string& text);

    static std::string EncodeBase64(const std::string& bytes);
    // Stops at the first character outside the alphabet ("=" and line ends included).
    static std::string DecodeBase64(const std::string& text);

    static std::string EncodeHex(const std::string& bytes);  // lower case, high nibble first
    static std::string DecodeHex(const std::string& text);   // stops at the first non-digit pair

    // Pads the text with spaces (to at least 16 bytes and a whole number of 8-byte blocks when
    // enciphering), enciphers it with key 1, 2 or 3 (any other number: the unkeyed cipher) and encodes it.
    // An unknown encoding gives an empty text.
    static std::string EncodeString(const std::string& text, int encoding, bool encipher, int keyNumber);
    // Decodes, deciphers every whole block, cuts at the first zero byte and trims white space.
    static std::string DecodeString(const std::string& encoded, int encoding, int keyNumber);
};
