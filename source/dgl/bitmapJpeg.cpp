// JPEG files through libjpeg, over the engine's streams in blocks of 4096 bytes. A fatal libjpeg
// error prints libjpeg's message and fails the read or write; the game goes on.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/imageStreamReads.h"
#include "host/hostImageCodecs.h"

#include <jerror.h>

// Read by encode at each write, so a caller sets it before writeJPEG; a change affects later
// writes throughout the program.
S32 GBitmap::smJpegQuality = 90;

namespace
{
   constexpr U32 BlockSize = 4096;
   constexpr U32 MaxWriteRows = 4096;

   const HostImageCodecs::Jpeg& libjpeg()
   {
      return HostImageCodecs::jpeg();
   }

   // libjpeg knows just the first member. The callbacks cast its address back to ErrorManager to
   // reach the jump buffer and the caller's name, so library must stay first.
   struct ErrorManager
   {
      jpeg_error_mgr library;
      jmp_buf jump;
      const char* caller;
   };

   // The message text is formatted by libjpeg from the code and parameters stored in its error
   // manager.
   void printMessage(j_common_ptr info, bool asError)
   {
      char message[JMSG_LENGTH_MAX];
      (*info->err->format_message)(info, message);
      const char* caller = reinterpret_cast<ErrorManager*>(info->err)->caller;
      if (asError)
      {
         Con::error("GBitmap::%s - %s", caller, message);
      }
      else
      {
         Con::warn("GBitmap::%s - %s", caller, message);
      }
   }

   // libjpeg requires that its error_exit does not return. The jump lands at whichever setjmp
   // filled the buffer last: the one in readJPEG or writeJPEG during setup, the one in decode or
   // encode after that.
   [[noreturn]] void failCall(j_common_ptr info)
   {
      printMessage(info, true);
      longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
   }

   // A file that ends before its image does is damaged: the read fails instead of showing the
   // grey that libjpeg would fill in. Other warnings are only reported.
   void reportWarning(j_common_ptr info, int level)
   {
      // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped.
      if (level >= 0)
      {
         return;
      }
      if (info->err->msg_code == JWRN_JPEG_EOF)
      {
         failCall(info);
      }
      printMessage(info, false);
   }

   void outputMessage(j_common_ptr info)
   {
      printMessage(info, false);
   }

   void useErrorManager(ErrorManager& manager, const char* caller)
   {
      // Fills in libjpeg's default handlers first; the assignments after it would be overwritten
      // if they came earlier.
      libjpeg().stdError(&manager.library);
      manager.library.error_exit = failCall;
      manager.library.emit_message = reportWarning;
      manager.library.output_message = outputMessage;
      manager.caller = caller;
   }

   // The same arrangement as ErrorManager: info->src points at the first member, and the callbacks
   // cast it back to reach the stream and the buffer.
   struct SourceManager
   {
      jpeg_source_mgr library;
      Stream* stream;
      JOCTET buffer[BlockSize];
   };

   void initSource(j_decompress_ptr) {}

   // Replaces the buffer's contents with the next block, which may be shorter than BlockSize.
   // Called by libjpeg when it runs out of input, and by skipInputData below.
   boolean fillInputBuffer(j_decompress_ptr info)
   {
      SourceManager* source = reinterpret_cast<SourceManager*>(info->src);
      U32 count = readAvailable(*source->stream, BlockSize, source->buffer);
      if (count == 0)
      {
         // readJPEG sets this pointer to null and the first successful fill changes it, so null
         // here means that the stream was empty from the start.
         if (source->library.next_input_byte == nullptr)
         {
            ERREXIT(info, JERR_INPUT_EMPTY);
         }
         WARNMS(info, JWRN_JPEG_EOF);
         source->buffer[0] = 0xFF;
         source->buffer[1] = JPEG_EOI;
         count = 2;
      }
      source->library.next_input_byte = source->buffer;
      source->library.bytes_in_buffer = count;
      return TRUE;
   }

   void skipInputData(j_decompress_ptr info, long count)
   {
      SourceManager* source = reinterpret_cast<SourceManager*>(info->src);
      // Skips may reach past the buffer. With 1000 bytes left and a count of 5000, the first pass
      // leaves 4000 and loads a new block; if that holds 4096, the pointer moves on by 4000 and 96
      // bytes remain. A count of zero or less changes nothing.
      while (count > static_cast<long>(source->library.bytes_in_buffer))
      {
         count -= static_cast<long>(source->library.bytes_in_buffer);
         fillInputBuffer(info);
      }
      if (count > 0)
      {
         source->library.next_input_byte += count;
         source->library.bytes_in_buffer -= static_cast<size_t>(count);
      }
   }

   void termSource(j_decompress_ptr) {}

   // library must be first here too, for the casts from info->dest.
   struct DestinationManager
   {
      jpeg_destination_mgr library;
      Stream* stream;
      JOCTET buffer[BlockSize];
   };

   void initDestination(j_compress_ptr info)
   {
      DestinationManager* destination = reinterpret_cast<DestinationManager*>(info->dest);
      destination->library.next_output_byte = destination->buffer;
      destination->library.free_in_buffer = BlockSize;
   }

   boolean emptyOutputBuffer(j_compress_ptr info)
   {
      DestinationManager* destination = reinterpret_cast<DestinationManager*>(info->dest);
      // Writes the full block without looking at free_in_buffer: libjpeg calls this when the
      // buffer is full and does not promise that the counter is up to date.
      if (!destination->stream->write(BlockSize, destination->buffer))
      {
         ERREXIT(info, JERR_FILE_WRITE);
      }
      // The buffer has to be offered again as empty before returning, or libjpeg would write past
      // its end.
      destination->library.next_output_byte = destination->buffer;
      destination->library.free_in_buffer = BlockSize;
      return TRUE;
   }

   void termDestination(j_compress_ptr info)
   {
      DestinationManager* destination = reinterpret_cast<DestinationManager*>(info->dest);
      // Called from finishCompress for the last, partly filled block. If 1000 bytes are free, 3096
      // are written.
      const U32 count = BlockSize - static_cast<U32>(destination->library.free_in_buffer);
      if (count != 0 && !destination->stream->write(count, destination->buffer))
      {
         ERREXIT(info, JERR_FILE_WRITE);
      }
   }

   // Everything that may meet a libjpeg error runs inside this frame, which holds nothing that
   // needs destroying.
   bool decode(jpeg_decompress_struct& info, ErrorManager& errors, GBitmap& bitmap)
   {
      if (setjmp(errors.jump))
      {
         return false;
      }
      libjpeg().readHeader(&info, TRUE);
      GBitmap::BitmapFormat format;
      // readHeader has set this to libjpeg's default for the file: the usual YCbCr files give RGB,
      // while CMYK files end in the default case.
      switch (info.out_color_space)
      {
         case JCS_GRAYSCALE:
            format = GBitmap::Alpha;
            break;
         case JCS_RGB:
            format = GBitmap::RGB;
            break;
         default:
            Con::error("GBitmap::readJPEG - only greyscale and RGB JPEG files can be read");
            return false;
      }
      if (!GBitmap::isFileSizeAllowed(info.image_width, info.image_height))
      {
         Con::error("GBitmap::readJPEG - image of %u x %u texels is too large", info.image_width, info.image_height);
         return false;
      }
      // The output dimensions used below are valid only after this call.
      libjpeg().startDecompress(&info);
      bitmap.allocate(format, info.output_width, info.output_height, false);
      while (info.output_scanline < info.output_height)
      {
         // Each row is decoded straight into the bitmap, and readScanlines advances
         // output_scanline, which ends the loop.
         JSAMPROW row = bitmap.getAddress(0, info.output_scanline);
         libjpeg().readScanlines(&info, &row, 1);
      }
      libjpeg().finishDecompress(&info);
      return true;
   }

   bool encode(jpeg_compress_struct& info, ErrorManager& errors, const GBitmap& bitmap)
   {
      if (setjmp(errors.jump))
      {
         return false;
      }
      info.image_width = bitmap.getWidth();
      info.image_height = bitmap.getHeight();
      info.input_components = static_cast<int>(bitmap.getBytesPerTexel());
      // The colour space must be known before setDefaults, which derives its settings from it.
      // Alpha bitmaps are stored as greyscale with one component.
      info.in_color_space = bitmap.getFormat() == GBitmap::RGB ? JCS_RGB : JCS_GRAYSCALE;
      libjpeg().setDefaults(&info);
      // Has to follow setDefaults, which would otherwise put back its own quality tables.
      libjpeg().setQuality(&info, GBitmap::smJpegQuality, FALSE);
      libjpeg().startCompress(&info, TRUE);
      while (info.next_scanline < info.image_height)
      {
         // libjpeg's row type is not const, but compression only reads the row.
         JSAMPROW row = const_cast<JSAMPROW>(bitmap.getAddress(0, info.next_scanline));
         libjpeg().writeScanlines(&info, &row, 1);
      }
      libjpeg().finishCompress(&info);
      return true;
   }
}

bool GBitmap::readJPEG(Stream& stream)
{
   if (!HostImageCodecs::loadJpeg())
   {
      Con::error("GBitmap::readJPEG - The JPEG library could not be loaded.");
      return false;
   }
   ErrorManager errors;
   useErrorManager(errors, "readJPEG");
   jpeg_decompress_struct info;
   info.err = &errors.library;
   // Covers the creation of the decompressor. decode fills the same buffer again, so its errors
   // come back as a false result and destroyDecompress still runs.
   if (setjmp(errors.jump))
   {
      return false;
   }
   libjpeg().createDecompress(&info, JPEG_LIB_VERSION, sizeof(info));

   // Set up after createDecompress, because that call clears the structure apart from the error
   // manager; an earlier info.src would be lost.
   SourceManager source;
   source.library.init_source = initSource;
   source.library.fill_input_buffer = fillInputBuffer;
   source.library.skip_input_data = skipInputData;
   source.library.resync_to_restart = libjpeg().resyncToRestart;
   source.library.term_source = termSource;
   source.library.next_input_byte = nullptr;
   source.library.bytes_in_buffer = 0;
   source.stream = &stream;
   info.src = &source.library;

   // The old bitmap is given up before the header is read, so a file that decode refuses does not
   // leave it in place.
   release();
   const bool read = decode(info, errors, *this);
   libjpeg().destroyDecompress(&info);
   return read;
}

bool GBitmap::writeJPEG(Stream& stream) const
{
   // These refusals print nothing. The tallest bitmap accepted has 4095 rows.
   if ((mFormat != RGB && mFormat != Alpha) || mBits == nullptr || getHeight() >= MaxWriteRows)
   {
      return false;
   }
   if (!HostImageCodecs::loadJpeg())
   {
      Con::error("GBitmap::writeJPEG - The JPEG library could not be loaded.");
      return false;
   }
   ErrorManager errors;
   useErrorManager(errors, "writeJPEG");
   jpeg_compress_struct info;
   info.err = &errors.library;
   if (setjmp(errors.jump))
   {
      return false;
   }
   libjpeg().createCompress(&info, JPEG_LIB_VERSION, sizeof(info));

   DestinationManager destination;
   destination.library.init_destination = initDestination;
   destination.library.empty_output_buffer = emptyOutputBuffer;
   destination.library.term_destination = termDestination;
   destination.stream = &stream;
   // As with info.src in readJPEG, this must follow the creation call, which clears the structure.
   info.dest = &destination.library;

   const bool written = encode(info, errors, *this);
   libjpeg().destroyCompress(&info);
   return written;
}
