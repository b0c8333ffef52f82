// The image map's fields, frame acquisition in the four modes, compile, texture users and its
// script interface. Packing and the page textures are in o2dImageMapPacking.cpp.
#include "O2D/o2dImageMapDatablock.h"

#include "O2D/point2FVectorType.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/pathExpansion.h"
#include "console/stringUnit.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simManager.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"

#include <cstring>

ImplementConsoleClass(o2dImageMapDatablock);

S32 Typeo2dImageMapDatablockPtr = -1;

namespace
{
   const char* const ClassName = "o2dImageMapDatablock";
   const char* const LinkSeparators = " \t\n";

   // The table sizes are written by hand and enumText loops up to them, so a new entry needs its
   // size raised too.
   const EnumTable::Entry ImageModeEntries[] = {{0, "FULL"}, {1, "KEY"}, {2, "CELL"}, {3, "LINK"}};
   const EnumTable ImageModeTable = {4, ImageModeEntries};
   const EnumTable::Entry FilterModeEntries[] = {{0, "NONE"}, {1, "SMOOTH"}};
   const EnumTable FilterModeTable = {2, FilterModeEntries};

   // Indexed directly by error code, so the order must follow the values of ErrorCode below: code
   // 18, NoSeparatorColor, reads the separator text. A text put in the middle would shift all
   // those after it.
   const char* const ErrorTexts[o2dImageMapDatablock::ErrorCodeCount] = {
      "OK",
      "Invalid Mode; must be FULL, KEY, CELL or LINK!",
      "Invalid Bitmap File!",
      "Frame Width Too Big; Unsupported by current hardware!",
      "Frame Height Too Big; Unsupported by current hardware!",
      "Filter-Padded Frame Width Too Big; Unsupported by current hardware!",
      "Filter-Padded Frame Height Too Big; Unsupported by current hardware!",
      "Frame Width Too Big; Larger than selected limit!",
      "Frame Height Too Big; Larger than selected limit!",
      "Filter-Padded Frame Width Too Big; Larger than selected limit!",
      "Filter-Padded Frame Height Too Big; Larger than selected limit!",
      "Reported Maximum Hardware Texture Size is invalid!",
      "Selected Maximum Texture-Size is larger than the current hardware limit!",
      "Invalid CELL Offset X!",
      "Invalid CELL Offset Y!",
      "Invalid CELL Dimension!",
      "Invalid CELL Quantity!",
      "Invalid CELL Capture!",
      "Failed to get separator color!",
      "No frames have been acquired!",
      "Number of frames acquired differs from that specified!",
      "No LINK mode image-maps selected!",
      "Not enough LINK mode image-maps selected; Must be at least two!",
      "Invalid LINK mode image-map selected!",
   };
   const char* const UndefinedErrorText = "Undefined ImageMap Error; please report this problem!";

   // The gaps after 3 and 7 are used: validateFrames adds 0 to 3 for width, height, padded width
   // and padded height. A padded height over the selected limit is 7 + 3 = 10. New codes must not
   // be placed in those gaps.
   enum ErrorCode : U32
   {
      InvalidMode = 1,
      InvalidBitmap = 2,
      HardwareFrameWidth = 3,
      SelectedFrameWidth = 7,
      InvalidHardwareLimit = 11,
      SelectedLimitTooLarge = 12,
      InvalidCellOffsetX = 13,
      InvalidCellOffsetY = 14,
      InvalidCellDimension = 15,
      InvalidCellQuantity = 16,
      InvalidCellCapture = 17,
      NoSeparatorColor = 18,
      NoFrames = 19,
      FrameCountDiffers = 20,
      NoLinkMaps = 21,
      TooFewLinkMaps = 22,
      InvalidLinkMap = 23,
   };

   // One flag for the whole process, read by the constructor through preloadDefault and again by
   // onAdd, so it also reaches a map that was built before the flag was set but is added after.
   bool sOverridePreload = false;

   // A value without an entry gives the undefined-error text, so callers can hand the result to a
   // script without a null test.
   const char* enumText(const EnumTable& table, S32 value)
   {
      for (S32 i = 0; i < table.size; ++i)
      {
         if (table.table[i].value == value)
         {
            return table.table[i].name;
         }
      }
      return UndefinedErrorText;
   }

   // The override wins over the preference, and a preference that was never set counts as on.
   bool preloadDefault()
   {
      return sOverridePreload || Con::getBoolVariable("$pref::O2D::imageMapPreloadDefault", true);
   }

   bool sameColor(const ColorI& a, const ColorI& b)
   {
      return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
   }

   // The script function when it is defined.
   void callHook(const char* name, S32 argc, const char* first, const char* second = nullptr,
                 const char* third = nullptr)
   {
      if (Con::isFunction(name))
      {
         // argc counts the function name as well, so 2 means one argument and 4 means three.
         // Arguments beyond argc stay null.
         Con::callFunction(argc, name, first, second, third);
      }
   }
}

const char* o2dImageMapDatablock::getErrorText(U32 code)
{
   // The bound check keeps any number a caller passes inside the table.
   return code < ErrorCodeCount ? ErrorTexts[code] : UndefinedErrorText;
}

void o2dImageMapDatablock::setOverridePreload(bool on)
{
   sOverridePreload = on;
}

o2dImageMapDatablock::o2dImageMapDatablock()
    : mImageName(StringTable::insert("")), mLinkImageMaps(StringTable::insert(""))
{
   // Follows the initial filter mode. The pad is a script field of its own, so a map can set it
   // apart from filterMode.
   mFilterPad = mFilterMode == FilterSmooth;
   mPreload = preloadDefault();
   mAllowUnload = Con::getBoolVariable("$pref::O2D::imageMapAllowUnloadDefault", false);
}

o2dImageMapDatablock::~o2dImageMapDatablock()
{
   // Also covers a map that was never added and so never went through onRemove. After onRemove
   // this finds everything already empty.
   clearImageMap();
}

void o2dImageMapDatablock::initPersistFields()
{
   Parent::initPersistFields();
   typedef o2dImageMapDatablock O;
   addField("imageName", TypeFilename, Offset(mImageName, O));
   addField("imageMode", TypeEnum, Offset(mImageMode, O), 1, &ImageModeTable);
   // This is the number of frames the author of the map expects, not the number found: -1 accepts
   // any, and another value makes the compile fail when the count differs.
   addField("frameCount", TypeS32, Offset(mFrameCountField, O));
   addField("filterMode", TypeEnum, Offset(mFilterMode, O), 1, &FilterModeTable);
   addField("filterPad", TypeBool, Offset(mFilterPad, O));
   addField("preferPerf", TypeBool, Offset(mPreferPerf, O));
   addField("cellRowOrder", TypeBool, Offset(mCellRowOrder, O));
   addField("cellOffsetX", TypeS32, Offset(mCellOffsetX, O));
   addField("cellOffsetY", TypeS32, Offset(mCellOffsetY, O));
   // A stride of 0 means the cell's own size, and a negative stride walks left, or up for
   // cellStrideY.
   addField("cellStrideX", TypeS32, Offset(mCellStrideX, O));
   addField("cellStrideY", TypeS32, Offset(mCellStrideY, O));
   // A count of -1 asks for as many cells as the bitmap holds from the offset onwards.
   addField("cellCountX", TypeS32, Offset(mCellCountX, O));
   addField("cellCountY", TypeS32, Offset(mCellCountY, O));
   addField("cellWidth", TypeS32, Offset(mCellWidth, O));
   addField("cellHeight", TypeS32, Offset(mCellHeight, O));
   addField("linkImageMaps", TypeString, Offset(mLinkImageMaps, O));
   addField("preload", TypeBool, Offset(mPreload, O));
   addField("allowUnload", TypeBool, Offset(mAllowUnload, O));
   addField("force16Bit", TypeBool, Offset(mForce16Bit, O));
   addField("mountColor", TypeColorI, Offset(mMountColor, O));
   addField("useMountColor", TypeBool, Offset(mUseMountColor, O));
   addField("frameMountList", TypePoint2FVector, Offset(mFrameMountList, O));
   addField("ToolUpdateWH", TypeBool, Offset(mToolUpdateWH, O));
}

// Compiles before the parent's onAdd and registers for texture events last. A failed compile does
// not refuse the object: it is added but stays invalid, so a script can correct its fields and
// compile again.
bool o2dImageMapDatablock::onAdd()
{
   if (mPreload || sOverridePreload)
   {
      // A permanent user, so that compiling builds the textures.
      mPreload = true;
      // Set before compile, because packImageMap builds textures only when there is at least one
      // user.
      mTextureUsers = 1;
   }
   SimObjectPtr<o2dImageMapDatablock> self(this);
   compile();
   // A compile hook may have deleted this object, and then no member may be touched any more, not
   // even to call the parent.
   if (!self)
   {
      return false;
   }
   // Read before the parent's onAdd, which overwrites the flag.
   const bool valid = getIsValid();
   if (!Parent::onAdd())
   {
      return false;
   }
   // The base datablock marks itself valid; what the compile left stands.
   setIsValid(valid);
   // A LINK map has no textures of its own to restore; it binds those of its members, which
   // register for themselves.
   if (mImageMode != LinkMode)
   {
      mTextureEventKey = TextureManager::registerEventCallback(&onTextureEvent, this);
      mTextureEventRegistered = true;
   }
   return true;
}

void o2dImageMapDatablock::onRemove()
{
   // Unregistering comes first because the texture manager holds a bare pointer to this map and
   // must not call it once it is going away.
   if (mTextureEventRegistered)
   {
      TextureManager::unregisterEventCallback(mTextureEventKey);
      mTextureEventRegistered = false;
   }
   clearImageMap();
   Parent::onRemove();
}

// Registered as a plain function, so the map arrives through userData. Only the start of a
// resurrection matters, and a map whose textures were not loaded has nothing to restore; it loads
// them when a user comes.
void o2dImageMapDatablock::onTextureEvent(U32 event, void* userData)
{
   auto* map = static_cast<o2dImageMapDatablock*>(userData);
   if (event != TextureManager::ResurrectionStarting || map->mImageMode == LinkMode || !map->mTexturesLoaded)
   {
      return;
   }
   if (!map->loadTextures())
   {
      Con::warn("There was a problem loading the texture for %s during texture resurrection!",
                map->getName());
   }
}

// Runs the whole build: marks the map invalid, calls the start hook, packs, calls the end hook,
// then either marks the map valid or empties it and reports the error. The return value is false
// both for a pack error and for a map deleted by a hook.
bool o2dImageMapDatablock::compile()
{
   setIsValid(false);
   const char* name = getName() ? getName() : "";
   // The hooks may delete this map (or compile another one): the pack state is this compile's
   // own, and a deleted map stops here.
   SimObjectPtr<o2dImageMapDatablock> self(this);
   callHook("onImageMapPackStart", 2, name);
   if (!self)
   {
      return false;
   }
   PackState state;
   packImageMap(state);
   // The code is stored before the end hook runs, so a script called there can already see the
   // outcome in the map.
   mErrorCode = state.errorCode;
   callHook("onImageMapPackEnd", 2, name);
   if (!self)
   {
      return false;
   }
   if (mErrorCode == 0)
   {
      setIsValid(true);
      return true;
   }
   // Copied to locals because the error hook below may delete this map; the console message after
   // it then reads no member.
   const U32 code = mErrorCode;
   const StringTableEntry imageName = mImageName;
   // A failed map is left without frames or pages rather than with the part acquired before the
   // error. The code is written again afterwards so that it outlasts the clearing.
   clearImageMap();
   mErrorCode = code;
   callHook("onImageMapError", 4, name, Con::getIntArg(S32(code)), getErrorText(code));
   if (Con::getBoolVariable("$pref::O2D::imageMapEchoErrors", true))
   {
      Con::error("ImageMap(%s)SrcBitmap(%s) Error: '%s' (%d)", name, imageName ? imageName : "",
                 getErrorText(code), S32(code));
   }
   return false;
}

// Clears the old result, acquires the frames, checks them, lays them out on pages and loads
// textures if there are users. Each step relies on the one before, and the step that fails leaves
// its code in state. The caller does the reporting.
bool o2dImageMapDatablock::packImageMap(PackState& state)
{
   clearImageMap();
   state.errorCode = 0;
   if (mImageMode < FullMode || mImageMode > LinkMode)
   {
      state.errorCode = InvalidMode;
      return false;
   }
   // LINK maps leave here: their frames were checked and packed by the members, so there are no
   // inputs to validate or place.
   if (mImageMode == LinkMode)
   {
      if (!calculateLinkImageMap(state))
      {
         return false;
      }
      // A LINK map with users holds its members' textures.
      if (mTextureUsers > 0)
      {
         loadTextures();
      }
      return true;
   }
   const U32 started = Platform::getRealMilliseconds();
   if (!calculateImageMap(state))
   {
      return false;
   }
   if (Con::getBoolVariable("$pref::O2D::imageMapShowPacking", false))
   {
      Con::print("\n********* Packing ImageMap: '%s' *********", getName() ? getName() : "");
      for (const FrameInput& input : state.inputs)
      {
         if (mFilterPad)
         {
            // The precision in %.4d fills with zeros to four digits, so frame 7 prints as 0007 and
            // the columns line up.
            Con::print("Frame Input: %.4d at (%.4d,%.4d) sized %.4d(w) x %.4d(h) padded to size %.4d(w) x "
                       "%.4d(h)",
                       S32(input.frameNumber), input.x, input.y, input.width, input.height,
                       S32(input.paddedWidth), S32(input.paddedHeight));
         }
         else
         {
            Con::print("Frame Input: %.4d is %.4d(w) x %.4d(h)", S32(input.frameNumber), input.width,
                       input.height);
         }
      }
   }
   // Must come before the pages are laid out: it sets mMaxTextureSize and turns away frames that
   // are larger than a page may be.
   if (!validateFrames(state))
   {
      return false;
   }
   calculateTexturePages(state);
   // Without users the layout is kept and no texture is made; acquireTextures loads them when the
   // first user arrives. With users a failed load fails the whole compile.
   if (mTextureUsers > 0 && !loadTextures())
   {
      state.errorCode = InvalidBitmap;
      return false;
   }
   // Milliseconds to seconds: 250 becomes 0.25. The time covers frame acquisition, layout and any
   // texture load.
   mSecondsTaken = F32(Platform::getRealMilliseconds() - started) / 1000.0f;
   if (Con::getBoolVariable("$pref::O2D::imageMapShowPacking", false))
   {
      reportPacking();
   }
   return true;
}

// Returns the map to its empty state and can be called repeatedly. The user count is not reset
// here: objects that use the map still count, and the next successful pack loads textures for
// them.
void o2dImageMapDatablock::clearImageMap()
{
   unloadTextures();
   mFrames.clear();
   mPages.clear();
   mLinkedMaps.clear();
   mSourceWidth = 0;
   mSourceHeight = 0;
   unloadSourceBitmap();
   mUnusedTexels = 0;
   mTotalTexels = 0;
   mIterations = 0;
   mSecondsTaken = 0.0f;
   mFrameCount = 0;
}

// The bitmap stays cached in mSourceBitmap, so repeated calls during one compile read the file
// once. The map owns it until unloadSourceBitmap. False means an image name that cannot be
// expanded or a file that cannot be loaded.
bool o2dImageMapDatablock::loadSourceBitmap()
{
   if (mSourceBitmap)
   {
      return true;
   }
   char path[1024];
   if (!mImageName || !expandScriptFilename(mImageName, path, sizeof(path)))
   {
      return false;
   }
   mSourceBitmap = TextureManager::loadBitmap(path, false);
   if (!mSourceBitmap)
   {
      return false;
   }
   mSourceBitmap->mForce16Bit = mForce16Bit;
   // A side of 0 is taken as 1, so later code can rely on a source size of at least 1 by 1.
   mSourceWidth = mSourceBitmap->getWidth() ? mSourceBitmap->getWidth() : 1;
   mSourceHeight = mSourceBitmap->getHeight() ? mSourceBitmap->getHeight() : 1;
   return true;
}

void o2dImageMapDatablock::unloadSourceBitmap()
{
   // Deleting null does nothing, so this may be called when no bitmap is loaded; the reset to null
   // makes the next load read the file again.
   delete mSourceBitmap;
   mSourceBitmap = nullptr;
}

// Loads the source and fills state.inputs by mode. Placing the frames on pages is left to later
// steps.
bool o2dImageMapDatablock::calculateImageMap(PackState& state)
{
   if (!loadSourceBitmap())
   {
      state.errorCode = InvalidBitmap;
      return false;
   }
   bool acquired = false;
   switch (mImageMode)
   {
      case FullMode:
         acquired = calculateFullImageMap(state);
         break;
      case KeyMode:
         acquired = calculateKeyImageMap(state);
         break;
      // Only CELL can arrive here: packImageMap has already refused values outside the enum and
      // handled LINK.
      default:
         acquired = calculateCellImageMap(state);
         break;
   }
   // With no users no texture is built in this compile, so the pixels need not stay in memory. The
   // layout step that follows must therefore manage without the bitmap; mSourceWidth and
   // mSourceHeight remain.
   if (mTextureUsers == 0)
   {
      unloadSourceBitmap();
   }
   mFrameCount = U32(state.inputs.size());
   return acquired;
}

void o2dImageMapDatablock::addFrameInput(PackState& state, S32 x, S32 y, S32 width, S32 height) const
{
   FrameInput input;
   // A frame's number is its position in the list, so the order in which a mode adds frames is the
   // numbering scripts see.
   input.frameNumber = U32(state.inputs.size());
   input.x = x;
   input.y = y;
   input.width = width;
   input.height = height;
   // Position and size stay those in the source; only the padded size grows, by 2 in each
   // direction. A frame of 32 by 16 becomes 34 by 18.
   input.paddedWidth = U32(width) + (mFilterPad ? 2 : 0);
   input.paddedHeight = U32(height) + (mFilterPad ? 2 : 0);
   state.inputs.push_back(input);
}

bool o2dImageMapDatablock::calculateFullImageMap(PackState& state)
{
   // A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, while 96 & 95 leaves
   // 64. The test for 0 is needed because 0 would pass the bit test.
   const auto isPowerOfTwo = [](U32 n) { return n != 0 && (n & (n - 1)) == 0; };
   // A bitmap of power-of-two sides fills its page exactly: no border is needed.
   if (mFilterPad && isPowerOfTwo(mSourceWidth) && isPowerOfTwo(mSourceHeight))
   {
      // Changes the field itself, before addFrameInput reads it, so the frame and everything later
      // in the compile see no padding.
      mFilterPad = false;
   }
   addFrameInput(state, 0, 0, S32(mSourceWidth), S32(mSourceHeight));
   return true;
}

// The top-left texel gives the separator colour. Rows are scanned for bands of frames: a frame's
// width is read along the band's top row and its height down its own first column, so frames are
// taken to be rectangles. A bitmap of separators alone adds nothing, which validateFrames then
// reports as no frames.
bool o2dImageMapDatablock::calculateKeyImageMap(PackState& state)
{
   const GBitmap& bitmap = *mSourceBitmap;
   const U32 width = bitmap.getWidth();
   const U32 height = bitmap.getHeight();
   ColorI separator;
   if (!bitmap.getColor(0, 0, separator))
   {
      state.errorCode = NoSeparatorColor;
      return false;
   }
   // Texels of every format but a palettized one are the same colour exactly when their bytes
   // are: they compare as bytes, without a colour built for each texel the scan reads.
   const U8* const bits = bitmap.getBits(0);
   const U32 bytes = bitmap.getBytesPerTexel();
   const size_t stride = size_t(width) * bytes;
   // In a palettized bitmap two different indexes may hold the same colour, so those texels have
   // to be compared through getColor.
   const bool byBytes = bitmap.getFormat() != GBitmap::Palettized;
   const auto isSeparator = [&](U32 x, U32 y)
   {
      if (byBytes)
      {
         const U8* texel = bits + size_t(y) * stride + size_t(x) * bytes;
         // The common four-byte texel is compared as one integer. memcpy is used because the
         // texel's address need not be aligned for a U32.
         if (bytes == 4)
         {
            U32 a;
            U32 b;
            std::memcpy(&a, texel, 4);
            std::memcpy(&b, bits, 4);
            return a == b;
         }
         for (U32 i = 0; i < bytes; ++i)
         {
            if (texel[i] != bits[i])
            {
               return false;
            }
         }
         return true;
      }
      ColorI color;
      return bitmap.getColor(x, y, color) && sameColor(color, separator);
   };
   // A frame ends at the first separator below its first texel, and its row of frames where the
   // first column next meets one. Both are found in one pass down the rows below the frames' top,
   // each row read left to right: walking a column down instead would touch a new memory page
   // at every texel.
   struct OpenFrame
   {
      U32 x;
      U32 width;
      U32 bottom;
   };
   std::vector<OpenFrame> frames;
   std::vector<OpenFrame*> open;
   U32 y = 0;
   // Each round handles one band. Example with S as separator: row 0 is SSSSS, rows 1 and 2 are
   // AASBB, row 3 is SSSSS. Row 0 is skipped; at y = 1 frames start at x = 0 and x = 3, each 2
   // wide. Row 3 ends both frames and the band, giving two frames of 2 by 2.
   while (y < height)
   {
      // Column 0 alone decides whether a band starts here, so a row that begins with a separator
      // is skipped even if it holds other colours further right.
      if (isSeparator(0, y))
      {
         y++;
         continue;
      }
      frames.clear();
      U32 x = 0;
      while (x < width)
      {
         if (isSeparator(x, y))
         {
            x++;
            continue;
         }
         const U32 x0 = x;
         while (x < width && !isSeparator(x, y))
         {
            x++;
         }
         // The bottom starts at the bitmap's height, which is right for a frame that meets no
         // separator below it.
         frames.push_back({x0, x - x0, height});
      }
      // The open list points into frames, so it is filled only once frames is complete; a
      // push_back after this could move the elements and leave the pointers dangling.
      open.clear();
      for (OpenFrame& frame : frames)
      {
         open.push_back(&frame);
      }
      U32 rowEnd = height;
      // rowEnd equal to height means the end of the band has not been found. The scan goes on
      // until it is found and each frame is closed, or the rows run out, so a frame may be
      // followed below the band's end.
      for (U32 row = y + 1; row < height && (!open.empty() || rowEnd == height); ++row)
      {
         if (rowEnd == height && isSeparator(0, row))
         {
            rowEnd = row;
         }
         std::erase_if(open,
                       [&](OpenFrame* frame)
                       {
                          if (!isSeparator(frame->x, row))
                          {
                             return false;
                          }
                          // The bottom is the separator's row, one past the frame's last, so the
                          // height below is simply bottom - y.
                          frame->bottom = row;
                          return true;
                       });
      }
      // Goes through frames rather than open, which keeps the numbering left to right whatever
      // order the frames were closed in.
      for (const OpenFrame& frame : frames)
      {
         addFrameInput(state, S32(frame.x), S32(y), S32(frame.width), S32(frame.bottom - y));
      }
      // rowEnd is at least y + 1, so the outer loop always moves on.
      y = rowEnd;
   }
   return true;
}

// Checks the cell size, then the offsets, the counts and the reach of the whole grid, and adds
// cells only when all pass. Each refusal prints the offending numbers and sets its own code, so no
// partial grid is ever added.
bool o2dImageMapDatablock::calculateCellImageMap(PackState& state)
{
   const S32 width = S32(mSourceWidth);
   const S32 height = S32(mSourceHeight);
   const char* const prefix = "o2dImageMapDatablock::calculateCellImageMap() - ";
   if (mCellWidth < 1 || mCellWidth > width)
   {
      Con::warn("%sInvalid Cell Width of %d.", prefix, mCellWidth);
      state.errorCode = InvalidCellDimension;
      return false;
   }
   if (mCellHeight < 1 || mCellHeight > height)
   {
      Con::warn("%sInvalid Cell Height of %d.", prefix, mCellHeight);
      state.errorCode = InvalidCellDimension;
      return false;
   }
   if (mCellOffsetX < 0 || mCellOffsetX >= width)
   {
      Con::warn("%sInvalid Cell OffsetX of %d.", prefix, mCellOffsetX);
      state.errorCode = InvalidCellOffsetX;
      return false;
   }
   if (mCellOffsetY < 0 || mCellOffsetY >= height)
   {
      Con::warn("%sInvalid Cell OffsetY of %d.", prefix, mCellOffsetY);
      state.errorCode = InvalidCellOffsetY;
      return false;
   }
   const S32 strideX = mCellStrideX != 0 ? mCellStrideX : mCellWidth;
   const S32 strideY = mCellStrideY != 0 ? mCellStrideY : mCellHeight;
   // Works out an automatic count. Going right in a 128 wide bitmap with offset 0 and stride 32,
   // it is 128 / 32 = 4. Going left from offset 96 with stride -32, it is 96 / 32 + 1 = 4, for
   // cells at 96, 64, 32 and 0. The stride is never 0 here, since 0 was replaced by the cell size.
   const auto countFitting = [](S32 count, S32 stride, S32 offset, S32 size)
   {
      if (count != -1)
      {
         return count;
      }
      return stride > 0 ? (size - offset) / stride : offset / -stride + 1;
   };
   const S32 countX = countFitting(mCellCountX, strideX, mCellOffsetX, width);
   const S32 countY = countFitting(mCellCountY, strideY, mCellOffsetY, height);
   // An automatic count can also come out as 0: a bitmap 20 wide with stride 32 gives 20 / 32 = 0,
   // even though a cell of 16 would fit.
   if (countX < 1 || countY < 1)
   {
      Con::warn("%sInvalid Cell CountX/Y of (%d,%d).", prefix, countX, countY);
      state.errorCode = InvalidCellQuantity;
      return false;
   }
   // In 64 bits: a script's counts and strides may be anything.
   const S64 endX = S64(strideX < 0 ? countX - 1 : countX) * strideX + mCellOffsetX;
   // For a positive stride this is the end of the last step: 4 steps of 32 from 0 give 128. For a
   // negative one it is the last cell's origin, hence one step less: 3 steps of -32 from 96 give
   // 0.
   const S64 endY = S64(strideY < 0 ? countY - 1 : countY) * strideY + mCellOffsetY;
   // Reaching exactly the width is allowed, because the end is one past the last texel.
   if (endX < 0 || endX > width)
   {
      Con::warn("%sInvalid Cell OffsetX(%d)/Width(%d)/CountX(%d); off bitmap %s.", prefix, mCellOffsetX,
                mCellWidth, countX, endX < 0 ? "left-hand-side" : "right-hand-side");
      state.errorCode = InvalidCellCapture;
      return false;
   }
   if (endY < 0 || endY > height)
   {
      Con::warn("%sInvalid Cell OffsetY(%d)/Height(%d)/CountY(%d); off bitmap %s.", prefix, mCellOffsetY,
                mCellHeight, countY, endY < 0 ? "top-side" : "bottom-side");
      state.errorCode = InvalidCellCapture;
      return false;
   }
   // The products fit in 32 bits here because the checks above have confined the grid to the
   // bitmap.
   const auto addCell = [&](S32 column, S32 row)
   {
      addFrameInput(state, mCellOffsetX + column * strideX, mCellOffsetY + row * strideY, mCellWidth,
                    mCellHeight);
   };
   // The order decides the frame numbers. In a grid of 2 by 2, frame 1 is the cell to the right of
   // frame 0 in row order and the cell below it in column order.
   if (mCellRowOrder)
   {
      for (S32 row = 0; row < countY; ++row)
      {
         for (S32 column = 0; column < countX; ++column)
         {
            addCell(column, row);
         }
      }
   }
   else
   {
      for (S32 column = 0; column < countX; ++column)
      {
         for (S32 row = 0; row < countY; ++row)
         {
            addCell(column, row);
         }
      }
   }
   return true;
}

// Resolves the listed names to other image maps, then joins copies of their pages and frames into
// one numbering, in list order. Each copied frame remembers its member and its number there, since
// the texture is still fetched from the member. The copies are taken now, so a member compiled
// again later shows up only after this map is compiled again.
bool o2dImageMapDatablock::calculateLinkImageMap(PackState& state)
{
   const char* names = mLinkImageMaps ? mLinkImageMaps : "";
   const S32 count = StringUnit::getUnitCount(names, LinkSeparators);
   // An empty list gets a code of its own, ahead of the test for fewer than two names.
   if (names[0] == '\0')
   {
      state.errorCode = NoLinkMaps;
      return false;
   }
   if (count < 2)
   {
      state.errorCode = TooFewLinkMaps;
      return false;
   }
   for (S32 i = 0; i < count; ++i)
   {
      const char* element = StringUnit::getUnit(names, i, LinkSeparators);
      // An unknown name and an object of another class both give null, and either one fails the
      // whole map.
      auto* member = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(element));
      // A map that lists itself would hold and bind through itself without end.
      if (!member || member == this)
      {
         mLinkedMaps.clear();
         state.errorCode = InvalidLinkMap;
         return false;
      }
      std::erase_if(mLinkedMaps,
                    [](const SimObjectPtr<o2dImageMapDatablock>& linked) { return linked.isNull(); });
      bool duplicate = false;
      for (const SimObjectPtr<o2dImageMapDatablock>& linked : mLinkedMaps)
      {
         duplicate = duplicate || linked.getObject() == member;
      }
      // A repeated name is only a warning and is left out, so its frames are not numbered twice.
      if (duplicate)
      {
         Con::warn(
            "o2dImageMapDatablock::calculateLinkImageMap() - Duplicate Linked ImageMap '%s' (index %d) in "
            "imageMap '%s'.",
            element, i, getName() ? getName() : "");
         continue;
      }
      mLinkedMaps.push_back(member);
   }
   // The names were counted before duplicates were dropped: a list naming the same map twice
   // passes the first test with 2 and fails here with 1.
   if (mLinkedMaps.size() < 2)
   {
      mLinkedMaps.clear();
      state.errorCode = TooFewLinkMaps;
      return false;
   }
   // Shifts page numbers past those of earlier members. If the first member has 2 pages, page 0 of
   // the second becomes page 2.
   U32 pageOffset = 0;
   for (U32 m = 0; m < mLinkedMaps.size(); ++m)
   {
      const o2dImageMapDatablock* member = mLinkedMaps[m];
      for (const TexturePage& page : member->mPages)
      {
         // Only the description of the page is copied. Its texture stays unset, because
         // getFrameTexture asks the member for it.
         TexturePage copy;
         copy.pageIndex = page.pageIndex + pageOffset;
         copy.frameCount = page.frameCount;
         copy.width = page.width;
         copy.height = page.height;
         mPages.push_back(copy);
      }
      for (U32 f = 0; f < member->mFrames.size(); ++f)
      {
         Frame frame = member->mFrames[f];
         frame.page += pageOffset;
         // The pair of member and memberFrame leads back to the original; if member 0 has 4
         // frames, frame 5 here is member 1, frame 1.
         frame.member = m;
         frame.memberFrame = f;
         mFrames.push_back(frame);
      }
      pageOffset += U32(member->mPages.size());
   }
   mFrameCount = U32(mFrames.size());
   if (mFrameCountField != -1 && U32(mFrameCountField) != mFrameCount)
   {
      Con::warn(
         "o2dImageMapDatablock::calculateLinkImageMap() - Failed to find the specified number of imageMap "
         "frames in LINK mode imageMap! (Expected:%d / Found:%d / ImageMaps:%d",
         mFrameCountField, S32(mFrameCount), S32(mLinkedMaps.size()));
      state.errorCode = FrameCountDiffers;
      return false;
   }
   return true;
}

// Checks the number of frames, settles the texture size limit and then compares each frame with
// it. The first failure ends the check, so only one error is reported per compile.
bool o2dImageMapDatablock::validateFrames(PackState& state)
{
   if (state.inputs.empty())
   {
      state.errorCode = NoFrames;
      return false;
   }
   if (mFrameCountField != -1 && U32(mFrameCountField) != state.inputs.size())
   {
      Con::warn(
         "o2dImageMapDatablock::validateFrames() - Failed to find the specified number of imageMap frames! "
         "(Expected:%d / Found:%d)",
         mFrameCountField, S32(state.inputs.size()));
      state.errorCode = FrameCountDiffers;
      return false;
   }
   // Without a GL context (headless, or before the canvas) the hardware limit reads 0: unknown.
   GLint hardware = 0;
   glGetIntegerv(GL_MAX_TEXTURE_SIZE, &hardware);
   const S32 fixed = Con::getIntVariable("$pref::O2D::imageMapFixedMaxTextureSize", 0);
   S32 limit = fixed;
   // A fixed size of 0 means the hardware limit is used, so an unknown limit is an error only in
   // that case. With a fixed 1024 and an unknown limit, 1024 is taken as it is. With a fixed 4096
   // on hardware that allows 2048, the preference below decides between an error and a warning
   // with 2048.
   if (fixed == 0)
   {
      if (hardware < 1)
      {
         state.errorCode = InvalidHardwareLimit;
         return false;
      }
      limit = hardware;
   }
   else if (hardware > 0 && fixed > hardware)
   {
      if (Con::getIntVariable("$pref::O2D::imageMapFixedMaxTextureError", 1) != 0)
      {
         state.errorCode = SelectedLimitTooLarge;
         return false;
      }
      Con::warn("o2dImageMapDatablock::validateFrames() - Maximum Fixed Texture Size is greater than current "
                "hardware limit! (%s)",
                getName() ? getName() : "");
      Con::warn("Using Hardware Size Limit of %d instead of specified size: %d", hardware, fixed);
      limit = hardware;
   }
   mMaxTextureSize = U32(limit);
   // Picks the group of four codes that names the source of the limit: the hardware or the chosen
   // size.
   const U32 firstCode = fixed == 0 ? HardwareFrameWidth : SelectedFrameWidth;
   for (const FrameInput& input : state.inputs)
   {
      // The order must match the codes, as i is added to the first one. With a hardware limit of
      // 256, a frame of 255 by 100 padded to 257 by 102 fails at i = 2, giving 3 + 2 = 5, the
      // padded width.
      const U32 sizes[4] = {U32(input.width), U32(input.height), input.paddedWidth, input.paddedHeight};
      for (U32 i = 0; i < 4; ++i)
      {
         if (sizes[i] > mMaxTextureSize)
         {
            state.errorCode = firstCode + i;
            return false;
         }
      }
   }
   return true;
}

void o2dImageMapDatablock::acquireTextures()
{
   // Only the step from no users to one loads, and not if the textures are there already. Each
   // call has to be matched by one releaseTextures.
   if (++mTextureUsers == 1 && !mTexturesLoaded)
   {
      loadTextures();
   }
}

void o2dImageMapDatablock::releaseTextures()
{
   // The first test keeps a surplus release from wrapping the unsigned count. A preloaded map
   // starts with one user of its own, so matched calls never bring it to 0 and its textures stay.
   if (mTextureUsers > 0 && --mTextureUsers == 0)
   {
      unloadTextures();
   }
}

// A number past the end gives the last frame: with 4 frames, 9 gives frame 3. Null comes only from
// a map without frames. The pointer is into mFrames, so it must not be kept across a compile.
const o2dImageMapDatablock::Frame* o2dImageMapDatablock::findFrame(U32 frame) const
{
   if (mFrames.empty())
   {
      return nullptr;
   }
   return &mFrames[frame < mFrames.size() ? frame : mFrames.size() - 1];
}

o2dImageMapDatablock* o2dImageMapDatablock::linkMember(const Frame& frame) const
{
   // Null when the member has been deleted since the link was made, so callers have to test the
   // result.
   return frame.member < mLinkedMaps.size() ? mLinkedMaps[frame.member].getObject() : nullptr;
}

RectI o2dImageMapDatablock::getFrameArea(U32 frame) const
{
   const Frame* record = findFrame(frame);
   return record ? record->pageArea : RectI();
}

o2dImageMapDatablock::TexCoords o2dImageMapDatablock::getFrameTexCoords(U32 frame) const
{
   const Frame* record = findFrame(frame);
   return record ? record->texCoords : TexCoords();
}

const TextureRef& o2dImageMapDatablock::getFrameTexture(U32 frame) const
{
   // Returned by reference in every failing case, so it has to be static to outlive the call.
   static const TextureRef none;
   const Frame* record = findFrame(frame);
   if (!record)
   {
      return none;
   }
   if (mImageMode == LinkMode)
   {
      // Bound through the member, which may be gone (its frames then bind nothing).
      const o2dImageMapDatablock* member = linkMember(*record);
      // A member that is itself a LINK map binds nothing, so the recursion is at most one level
      // deep and two maps cannot call each other for ever. If the member now has fewer frames, its
      // own findFrame falls back to its last one.
      return member && member->mImageMode != LinkMode ? member->getFrameTexture(record->memberFrame) : none;
   }
   return record->page < mPages.size() ? mPages[record->page].texture : none;
}

void o2dImageMapDatablock::bindFrameTexture(U32 frame) const
{
   const TextureRef& texture = getFrameTexture(frame);
   // Name 0 is OpenGL's default texture, so a frame without a texture does not keep whatever was
   // bound before.
   glBindTexture(GL_TEXTURE_2D, texture ? texture.getGLName() : 0);
}

o2dImageMapDatablock::TexCoords o2dImageMapDatablock::bindFrameArea(U32 frame) const
{
   bindFrameTexture(frame);
   return mFrames[frame].texCoords;
}

// Coordinates are texels of the page, not of the frame. Whenever there is no alpha to read, be it
// no texture, no table or a point outside it, the answer is 255, fully opaque.
U8 o2dImageMapDatablock::getPageAlphaAt(U32 frame, S32 x, S32 y) const
{
   const TextureRef& texture = getFrameTexture(frame);
   const TextureRecord* record = texture.getRecord();
   // The tests for negative values must precede the unsigned comparisons, and the record must be
   // tested before its table. The table is indexed by column first.
   if (!record || !record->alphaTable || x < 0 || y < 0 || U32(x) >= record->alphaWidth ||
       U32(y) >= record->alphaHeight)
   {
      return 255;
   }
   return record->alphaTable[x][y];
}

void o2dImageMapDatablock::setTextureClamp(bool clampX, bool clampY)
{
   // Plain GL_CLAMP can blend the border colour into the edge texels when filtering is linear, so
   // edge clamping is preferred where the driver has it.
   const GLint edge = gGLCapabilities.hasEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
   for (const TexturePage& page : mPages)
   {
      // Wrapping is a property of the bound texture, so each page is bound in turn; the last page
      // is still bound afterwards.
      glBindTexture(GL_TEXTURE_2D, page.texture ? page.texture.getGLName() : 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clampX ? edge : GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clampY ? edge : GL_REPEAT);
   }
}

void o2dImageMapDatablock::setFilterMode(FilterMode mode)
{
   applyFilterMode(mode);
}

// Moves this pointer's single use from one map to another, so users are counted without the holder
// calling acquire or release itself.
void o2dImageMapPtr::set(o2dImageMapDatablock* datablock)
{
   // Setting the same map again must not release and reacquire it: for its only user that would
   // unload the textures and load them straight back.
   if (datablock == mDatablock.getObject())
   {
      return;
   }
   if (o2dImageMapDatablock* old = mDatablock.getObject())
   {
      // Cleared before the release, so this pointer no longer names the old map while its textures
      // are being unloaded. A map that was already deleted reads as null and needs no release.
      mDatablock = nullptr;
      old->releaseTextures();
   }
   mDatablock = datablock;
   if (datablock)
   {
      datablock->acquireTextures();
   }
}

// ---- Console type ---------------------------------------------------------------------------------

namespace
{
   class ConsoleTypeTypeo2dImageMapDatablockPtr : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeo2dImageMapDatablockPtr()
          : ConsoleBaseType(sizeof(o2dImageMapDatablock*), "Typeo2dImageMapDatablockPtr",
                            &Typeo2dImageMapDatablockPtr)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc != 1)
         {
            Con::print("Cannot set multiple args to a single pointer.");
            return;
         }
         o2dImageMapDatablock*& stored = *static_cast<o2dImageMapDatablock**>(dataPtr);
         // Cleared first, so an unknown name or an object of another class leaves null and not the
         // previous map. Empty text is the way to set null on purpose and prints nothing.
         stored = nullptr;
         if (argv[0][0] == '\0')
         {
            return;
         }
         stored = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(argv[0]));
         if (!stored)
         {
            Con::print("Object '%s' is not a member of the '%s' data block class", argv[0], ClassName);
         }
      }

      // Null reads back as empty text, which setData turns into null again, so a saved value can
      // be restored.
      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const o2dImageMapDatablock* datablock = *static_cast<o2dImageMapDatablock**>(dataPtr);
         char* text = Con::allocReturnBuffer(16);
         strFormat(text, 16, "%s", datablock ? datablock->getIdString() : "");
         return text;
      }

      const char* typeDisplayName() const override { return ClassName; }
      bool refersToDatablock() const override { return true; }
   };

   // The frame or page index of a script argument, or -1 after the range message.
   S32 checkedIndex(const char* argument, U32 count, const char* message)
   {
      const S32 index = strToInt(argument);
      // The sign is tested before the cast, which would otherwise turn -1 into a huge number.
      if (index < 0 || U32(index) >= count)
      {
         // The message must hold exactly one %d, which receives the last valid index: 3 for a
         // count of 4.
         Con::warn(message, S32(count) - 1);
         return -1;
      }
      return index;
   }
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(o2dImageMapDatablock, compile, bool, 2, 2, "() Finds and packs the frames again.")
{
   return object->compile();
}

ConsoleMethod(o2dImageMapDatablock, setFilterMode, void, 3, 3, "(mode) NONE or SMOOTH for the loaded pages.")
{
   if (strCompareNoCase(argv[2], "NONE") == 0)
   {
      object->setFilterMode(o2dImageMapDatablock::FilterNone);
   }
   else if (strCompareNoCase(argv[2], "SMOOTH") == 0)
   {
      object->setFilterMode(o2dImageMapDatablock::FilterSmooth);
   }
   else
   {
      // An unknown word changes nothing but prints this warning; the comparison above ignores
      // case.
      Con::warn("o2dImageMapDatablock::setFilterMode() - Invalid Filter Mode Specified! (%s)", argv[2]);
   }
}

ConsoleMethod(o2dImageMapDatablock, getFilterMode, const char*, 2, 2, "() The filterMode field.")
{
   return enumText(FilterModeTable, object->getFilterModeField());
}

ConsoleMethod(o2dImageMapDatablock, getForce16Bit, bool, 2, 2, "() The force16Bit field.")
{
   return object->getForce16Bit();
}

ConsoleMethod(o2dImageMapDatablock, getImageMapMode, const char*, 2, 2, "() FULL, KEY, CELL or LINK.")
{
   return enumText(ImageModeTable, object->getImageMode());
}

ConsoleMethod(o2dImageMapDatablock, getSrcBitmapName, const char*, 2, 2, "() The imageName field.")
{
   return object->getImageName() ? object->getImageName() : "";
}

ConsoleMethod(o2dImageMapDatablock, getSrcBitmapSize, const char*, 2, 2, "() The source bitmap's size.")
{
   // The text lives in a console buffer, since a local array would be gone on return. Two 32-bit
   // numbers, a space and the end mark need at most 24 characters, so 32 is enough.
   char* text = Con::getArgBuffer(32);
   strFormat(text, 32, "%d %d", object->getSourceSize().x, object->getSourceSize().y);
   return text;
}

ConsoleMethod(o2dImageMapDatablock, getFrameCount, S32, 2, 2, "() The number of frames.")
{
   return S32(object->getFrameCount());
}

ConsoleMethod(o2dImageMapDatablock, getFrameSize, const char*, 3, 3, "(frame) The frame's size in texels.")
{
   const S32 frame =
      checkedIndex(argv[2], object->getFrameCount(),
                   "o2dImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 "
                   "to %d");
   if (frame < 0)
   {
      return "";
   }
   const RectI area = object->getFrameArea(U32(frame));
   char* text = Con::getArgBuffer(32);
   strFormat(text, 32, "%d %d", area.extent.x, area.extent.y);
   return text;
}

ConsoleMethod(o2dImageMapDatablock, getFrameTexturePage, S32, 3, 3, "(frame) The page the frame is on.")
{
   const S32 frame =
      checkedIndex(argv[2], object->getFrameCount(),
                   "o2dImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 "
                   "to %d");
   // An invalid frame gives 0, the same as a frame on the first page; only the warning tells them
   // apart.
   return frame < 0 ? 0 : S32(object->getFrame(U32(frame)).page);
}

ConsoleMethod(o2dImageMapDatablock, getTexturePageCount, S32, 2, 2, "() The number of texture pages.")
{
   return S32(object->getTexturePageCount());
}

ConsoleMethod(o2dImageMapDatablock, getTexturePageSize, const char*, 3, 3,
              "(page) The page's size in texels.")
{
   const S32 page =
      checkedIndex(argv[2], object->getTexturePageCount(),
                   "o2dImageMapDatablock::getImageMapTextureSize() - Invalid Texture Page; Allowed "
                   "range is 0 to %d");
   if (page < 0)
   {
      // An invalid page gives empty text, and the test keeps the negative index from reaching
      // getTexturePage.
      return "";
   }
   const o2dImageMapDatablock::TexturePage& record = object->getTexturePage(U32(page));
   char* text = Con::getArgBuffer(32);
   strFormat(text, 32, "%d %d", S32(record.width), S32(record.height));
   return text;
}

ConsoleMethod(o2dImageMapDatablock, getTexturePageFrameCount, S32, 3, 3, "(page) The frames on the page.")
{
   const S32 page =
      checkedIndex(argv[2], object->getTexturePageCount(),
                   "o2dImageMapDatablock::getTexturePageFrameCount() - Invalid Texture Page; Allowed "
                   "range is 0 to %d");
   // A page that does not exist reports no frames, after the warning.
   return page < 0 ? 0 : S32(object->getTexturePage(U32(page)).frameCount);
}

ConsoleFunction(recompileAllImageMaps, void, 1, 1, "() Compiles every image map again.")
{
   SimSet& set = o2dBaseDatablock::getDatablockSet();
   // A compile's hooks may change the set: walk a copy of the maps, each held self-clearing.
   std::vector<SimObjectPtr<o2dImageMapDatablock>> maps;
   for (SimObject* member : set)
   {
      // The set holds objects of other classes too, so the cast picks out the image maps.
      if (auto* map = dynamic_cast<o2dImageMapDatablock*>(member))
      {
         maps.push_back(map);
      }
   }
   for (const SimObjectPtr<o2dImageMapDatablock>& map : maps)
   {
      // Null when the hook of an earlier compile deleted this map. The maps compile in the order
      // of the set, and a LINK map copies the frames its members have at that moment.
      if (map)
      {
         map->compile();
      }
   }
}

ConsoleFunction(setOverridePreload, void, 2, 2, "(on) Image maps made from now on preload.")
{
   // A plain function has no object entry, so its first argument is argv[1] and its count is 2,
   // where a method's would be argv[2] and 3.
   o2dImageMapDatablock::setOverridePreload(strToBool(argv[1]));
}

void registerO2DImageMapDatablockType()
{
   ConsoleDeclareType(ConsoleTypeTypeo2dImageMapDatablockPtr);
}

void registerO2DImageMapDatablock()
{
   // The class comes first, then each method and function defined above by name; a new one needs
   // its own line here as well.
   ConsoleDeclareClass(o2dImageMapDatablock);
   ConsoleDeclareMethod(o2dImageMapDatablock, compile);
   ConsoleDeclareMethod(o2dImageMapDatablock, setFilterMode);
   ConsoleDeclareMethod(o2dImageMapDatablock, getFilterMode);
   ConsoleDeclareMethod(o2dImageMapDatablock, getForce16Bit);
   ConsoleDeclareMethod(o2dImageMapDatablock, getImageMapMode);
   ConsoleDeclareMethod(o2dImageMapDatablock, getSrcBitmapName);
   ConsoleDeclareMethod(o2dImageMapDatablock, getSrcBitmapSize);
   ConsoleDeclareMethod(o2dImageMapDatablock, getFrameCount);
   ConsoleDeclareMethod(o2dImageMapDatablock, getFrameSize);
   ConsoleDeclareMethod(o2dImageMapDatablock, getFrameTexturePage);
   ConsoleDeclareMethod(o2dImageMapDatablock, getTexturePageCount);
   ConsoleDeclareMethod(o2dImageMapDatablock, getTexturePageSize);
   ConsoleDeclareMethod(o2dImageMapDatablock, getTexturePageFrameCount);
   ConsoleDeclare(recompileAllImageMaps);
   ConsoleDeclare(setOverridePreload);
}
