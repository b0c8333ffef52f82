#pragma once
// Reads a zip member protected with traditional zip encryption, the stream cipher of the zip
// application note. Attaching reads and deciphers the member's 12-byte encryption header; its
// check byte is not compared, so a wrong password is not noticed here and yields wrong bytes.
// Positions are the inner stream's; reads never pass the member's end position.
//
// A new position is only recorded: the cipher cannot step back, so it catches up when the next
// read needs the bytes there, restarting from the encryption header for a position behind it.
// A window that moves the stream back after every read therefore costs nothing extra, and the
// stream reads from where it left off even when someone else moved the inner stream meanwhile.

#include "core/filterStream.h"

class ZipCryptRStream : public FilterStream
{
public:
   static constexpr U32 EncryptionHeaderSize = 12;

   ZipCryptRStream();
   ~ZipCryptRStream() override;

   // Keys the cipher with the password. The text itself is not kept: a restart begins again from
   // the keys it gave.
   void setPassword(const char* password);
   // The inner position after the member's last byte; set before attaching.
   void setEndPosition(U32 position) { mEndPosition = position; }

   // The encryption header starts where inner stands. False when it cannot be read or does not
   // fit before the end position.
   bool attachStream(Stream* inner) override;
   void detachStream() override;
   Stream* getStream() const override { return mStream; }

   // A read that meets the member's end delivers what there was, sets EOS and returns false.
   bool read(U32 size, void* buffer) override;
   U32 getPosition() const override;
   // Between the first data byte and the end position.
   bool setPosition(U32 position) override;

private:
   static constexpr U32 SkipBlockSize = 1024;

   void updateKeys(U8 plain);
   U8 decryptByte() const;
   // Reads and deciphers size bytes at the keys' position.
   bool decipher(U32 size, U8* buffer);
   // Deciphers the encryption header again with the password's keys.
   bool restart();
   // Brings the keys to the recorded position.
   bool catchUp();

   Stream* mStream;
   U32 mHeaderStart;
   U32 mDataStart;
   U32 mEndPosition;
   U32 mPosition;    // the position readers see
   U32 mKeyPosition; // the inner position of the next byte the keys decipher
   bool mKeysInStep; // false after a failed inner read, until a restart
   U32 mKeys[3];
   U32 mPasswordKeys[3];
};
