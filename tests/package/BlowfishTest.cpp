/*
 * Tests a Blowfish cipher with altered initial words and byte order, and the string helpers built
 * on it. Those helpers pad and encipher text, then write it as hex, base32 or base64, and read it
 * back. The expected cipher vectors and encoded strings are fixed values, so any change to the
 * tables, the key schedule or the padding shows up here.
 */
#include "package/CBlowfish.h"
#include "package/CBlowfishTables.h"
#include "package/CUtils.h"

#include <gtest/gtest.h>

#include <string>

// The expected values were derived by tests/package/derive_blowfish_vectors.py, which computes pi's
// digits on its own, checks its cipher against the published plain-Blowfish vectors and then applies the
// two changes (reversed initial words, little-endian halves).

namespace {

const std::uint8_t kKey2[8] = {0x65, 0x58, 0x21, 0x39, 0x68, 0x42, 0x34, 0x7A};

// Takes the block by value, so the caller's string is untouched. Only the first eight bytes are
// enciphered in place before hex encoding.
std::string Encipher(const CBlowfish& cipher, std::string block)
{
    cipher.EncipherBlock(reinterpret_cast<std::uint8_t*>(block.data()));
    return CUtils::EncodeHex(block);
}

}  // namespace

TEST(Blowfish, InitialWordsAreThePiDigitsWithReversedBytes)
{
    EXPECT_EQ(kBlowfishInitialWords[0], 0x886A3F24u);   // P1, published 243F6A88
    EXPECT_EQ(kBlowfishInitialWords[18], 0xA60B31D1u);  // S1[0], published D1310BA6
    EXPECT_EQ(kBlowfishInitialWords[kBlowfishInitialWordCount - 1], 0xE672C33Au);  // S4[255], 3AC372E6
}

TEST(Blowfish, VectorsDerivedFromTheRules)
{
    // A null key of length zero is accepted and still yields a working cipher.
    EXPECT_EQ(Encipher(CBlowfish(nullptr, 0), std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8)),
              "f7f6fc0438ae8d90");
    EXPECT_EQ(Encipher(CBlowfish(kKey2, 8), "abcdefgh"), "3a67704603b26671");
}

TEST(Blowfish, DecipherUndoesEncipherAndLeavesAPartialBlock)
{
    CBlowfish cipher(kKey2, 8);
    // Nineteen bytes are two whole eight-byte blocks plus a three-byte tail that neither call
    // touches.
    std::string data = "0123456789abcdefXYZ";
    std::string original = data;
    cipher.Encipher(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    EXPECT_NE(data.substr(0, 16), original.substr(0, 16));
    EXPECT_EQ(data.substr(16), "XYZ");
    cipher.Decipher(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
    EXPECT_EQ(data, original);
}

TEST(EncodeString, EncipheredBase64MatchesDerivedVectors)
{
    struct Case {
        std::string plain;
        const char* encoded;
    } cases[] = {
        {"abc", "NqvD6WPxTgLqGZIaMJOt4A=="},
        {"0123456789abcdefg", "4O0mDGjDyfsDn57W9ckZRoH/RjCTrAt/"},
        {"\\f=ABCD\r\n\\v=1.0\r\n", "MlHKEFlT+oMS4mRxXNg7nlElBJrNDwBF"},
    };
    // Decoding drops trailing CR and LF characters, so the third case comes back without its last
    // line end.
    for (const Case& c : cases) {
        EXPECT_EQ(CUtils::EncodeString(c.plain, ENCODING_BASE64, true, KEY_EEX), c.encoded);
        EXPECT_EQ(CUtils::DecodeString(c.encoded, ENCODING_BASE64, KEY_EEX),
                  c.plain.substr(0, c.plain.find_last_not_of("\r\n") + 1))
            << "white space at the ends goes with the filler";
    }
}

TEST(EncodeString, PaddedLengths)
{
    // Padded output is a multiple of eight bytes and at least sixteen. Inputs of 1, 8 and 16 bytes
    // give sixteen bytes, which is 24 base64 characters; 17 bytes give 24 bytes, which is 32
    // characters.
    for (std::size_t length : {1u, 8u, 16u})
        EXPECT_EQ(CUtils::EncodeString(std::string(length, 'x'), ENCODING_BASE64, true, KEY_EEX).size(), 24u)
            << length;
    EXPECT_EQ(CUtils::EncodeString(std::string(17, 'x'), ENCODING_BASE64, true, KEY_EEX).size(), 32u);
    // With the flag false these results are the plain bytes in the chosen encoding. An encoding
    // number that is not known gives an empty string.
    EXPECT_EQ(CUtils::EncodeString("ab", ENCODING_HEX, false, KEY_EEX), "6162");
    EXPECT_EQ(CUtils::EncodeString("abc", ENCODING_BASE32, false, 0), "PFUG-G");
    EXPECT_EQ(CUtils::EncodeString("abc", 7, false, 0), "");
}

TEST(EncodeString, RoundTripsEveryEncodingAndKey)
{
    const std::string text = "\\{=e\r\n\\r=Exhibit 12\r\n\\p=report0.pdf\r\n\\a=\r\n\\}=e";
    // Every encoding, combined with each key from 0 to 3, must return the text exactly, including
    // its inner CR LF pairs.
    for (int encoding : {ENCODING_HEX, ENCODING_BASE32, ENCODING_BASE64})
        for (int key : {0, 1, 2, 3})
            EXPECT_EQ(CUtils::DecodeString(CUtils::EncodeString(text, encoding, true, key), encoding, key),
                      text)
                << encoding << " " << key;
}

TEST(DecodeString, StopsAtPaddingLineEndsAndZeroBytes)
{
    std::string encoded = CUtils::EncodeString("hello world", ENCODING_BASE64, true, KEY_EEX);
    EXPECT_EQ(CUtils::DecodeString(encoded + "\r\n", ENCODING_BASE64, KEY_EEX), "hello world");
    // Eleven base64 characters carry eight whole bytes and part of a ninth, so decoding yields one
    // block: "hello wo".
    EXPECT_EQ(
        CUtils::DecodeString(encoded.substr(0, 11) + "\n" + encoded.substr(11), ENCODING_BASE64, KEY_EEX),
        "hello wo")
        << "a line end stops decoding after one whole block";
    // DecodeBase64 stops at the first '=', a decoded zero byte ends the string, and DecodeHex
    // stops at the first pair that is not hex.
    EXPECT_EQ(CUtils::DecodeBase64("YWJj=ZGVm"), "abc");
    EXPECT_EQ(
        CUtils::DecodeString(CUtils::EncodeString(std::string("ab\0cd", 5), ENCODING_BASE64, true, KEY_EEX),
                             ENCODING_BASE64, KEY_EEX),
        "ab");
    EXPECT_EQ(CUtils::DecodeHex("6162zz63"), "ab");
}
