#pragma once
// An image map: one source bitmap cut into numbered frames (FULL, KEY or CELL), or the frames of
// several other image maps joined (LINK). Compiling finds the frames and packs them onto
// power-of-two texture pages (o2dImageMapPacking.cpp); the pages' textures are built for the
// first user and freed after the last, unless the map preloads them.

#include "O2D/o2dBaseDatablock.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "sim/simObjectPtr.h"

#include <vector>

class GBitmap;
class o2dPagePiece;

class o2dImageMapDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dImageMapDatablock);
   static void initPersistFields();

   enum ImageMode : S32
   {
      FullMode = 0,
      KeyMode = 1,
      CellMode = 2,
      LinkMode = 3
   };
   enum FilterMode : S32
   {
      FilterNone = 0,
      FilterSmooth = 1
   };

   // The six texture coordinates of a frame on its page.
   struct TexCoords
   {
      F32 left = 0.0f;
      F32 top = 0.0f;
      F32 right = 0.0f;
      F32 bottom = 0.0f;
      F32 width = 0.0f;
      F32 height = 0.0f;
   };

   struct Frame
   {
      U32 sourceIndex = 0;
      U32 page = 0;
      RectI sourceArea;
      // Inside the filter border when the map pads its frames.
      RectI pageArea;
      TexCoords texCoords;
      // LINK maps only: the member map (an index into the linked maps) and its frame.
      U32 member = 0;
      U32 memberFrame = 0;
   };

   struct TexturePage
   {
      // Empty while the textures are not loaded, and always for a LINK map's copies.
      TextureRef texture;
      U32 pageIndex = 0;
      U32 frameCount = 0;
      U32 width = 0;
      U32 height = 0;
      // The parts of the page that no frame or border covers: they are all 0xFF.
      std::vector<RectI> gaps;
   };

   // A frame as acquired from the source bitmap, before packing.
   struct FrameInput
   {
      U32 frameNumber = 0;
      S32 x = 0;
      S32 y = 0;
      S32 width = 0;
      S32 height = 0;
      U32 paddedWidth = 0;
      U32 paddedHeight = 0;
   };

   static constexpr U32 ErrorCodeCount = 24;
   // The text of a compile error code; codes outside the table give the undefined-error text.
   static const char* getErrorText(U32 code);
   // Image maps constructed or added while it is on preload.
   static void setOverridePreload(bool on);

   o2dImageMapDatablock();
   ~o2dImageMapDatablock() override;

   bool onAdd() override;
   void onRemove() override;

   // Finds and packs the frames and, while anyone uses the map, builds the textures. A failure
   // leaves the map empty and invalid and is reported; the result is whether it succeeded.
   bool compile();
   // The last compile's error code.
   U32 getErrorCode() const { return mErrorCode; }

   // A user more: the first builds the textures.
   void acquireTextures();
   // A user less: after the last the textures go.
   void releaseTextures();
   bool getTexturesLoaded() const { return mTexturesLoaded; }
   U32 getTextureUsers() const { return mTextureUsers; }

   U32 getFrameCount() const { return mFrameCount; }
   // An index at or past the count gives the last frame; a map without frames gives an empty
   // area (it has no frame to give).
   RectI getFrameArea(U32 frame) const;
   // Clamped as getFrameArea; zeros for a map without frames.
   TexCoords getFrameTexCoords(U32 frame) const;
   // The texture of the frame's page (clamped as getFrameArea), empty while it is not loaded. A
   // LINK map's frames give their member's page texture, empty once the member is deleted.
   const TextureRef& getFrameTexture(U32 frame) const;
   // Binds the frame's page texture, or 0 when there is none.
   void bindFrameTexture(U32 frame) const;
   // bindFrameTexture, then the frame's coordinates; the caller keeps frame inside the count.
   TexCoords bindFrameArea(U32 frame) const;
   // The alpha of texel (x, y) of the frame's page from its alpha table, present for image names
   // holding ".pp"; 255 without a table or outside it.
   U8 getPageAlphaAt(U32 frame, S32 x, S32 y) const;
   const Frame& getFrame(U32 index) const { return mFrames[index]; }
   const TexturePage& getTexturePage(U32 index) const { return mPages[index]; }
   U32 getTexturePageCount() const { return U32(mPages.size()); }
   // Sets edge clamp or repeat on every page texture.
   void setTextureClamp(bool clampX, bool clampY);
   // Applies nearest or linear filtering to the loaded pages, leaving the filterMode field.
   void setFilterMode(FilterMode mode);

   S32 getImageMode() const { return mImageMode; }
   S32 getFilterModeField() const { return mFilterMode; }
   bool getFilterPad() const { return mFilterPad; }
   bool getForce16Bit() const { return mForce16Bit; }
   StringTableEntry getImageName() const { return mImageName; }
   Point2I getSourceSize() const { return Point2I(S32(mSourceWidth), S32(mSourceHeight)); }
   const Vector<Point2F>& getFrameMountList() const { return mFrameMountList; }

   // Packing statistics of the last compile.
   U32 getTotalTexels() const { return mTotalTexels; }
   U32 getUnusedTexels() const { return mUnusedTexels; }
   U32 getIterations() const { return mIterations; }

private:
   // A node of a page's placement tree; children are indices into the tree's nodes.
   // A leaf that a frame took has free sizes of 0.
   struct PackNode
   {
      U32 x = 0;
      U32 y = 0;
      U32 width = 0;
      U32 height = 0;
      // At least the largest width and the largest height among the free leaves of the subtree
      // (not always of one leaf): a frame wider or taller has no place anywhere in it.
      U32 freeWidth = 0;
      U32 freeHeight = 0;
      S32 parent = -1;
      S32 firstChild = -1;
      S32 secondChild = -1;
   };

   // What one compile works on, kept apart from every other compile's, so that a hook that
   // compiles another map disturbs nothing.
   struct PackState
   {
      std::vector<FrameInput> inputs;
      std::vector<PackNode> nodes;
      // Per input, the width of the narrowest of it and the inputs before it: inserts walk the
      // inputs from the last to the first.
      std::vector<U32> narrowest;
      // The top of the tree: parts that no frame still to come can use are cut out of it.
      S32 root = 0;
      U32 errorCode = 0;

      void initPackTree(U32 width, U32 height);
      // The node the frame took, or -1. A page's frames come lowest first, and narrowestToCome
      // is the width of the narrowest frame from this one on.
      S32 insert(U32 width, U32 height, U32 narrowestToCome);
      S32 insertAt(S32 index, U32 width, U32 height, U32 narrowestToCome);
      // Brings the free sizes of the node's ancestors up to date after a change below them.
      void updateFreeSizes(S32 index);
      // Puts the node's child in its place.
      void replaceByChild(S32 index, S32 child);
   };

   static void onTextureEvent(U32 event, void* userData);

   // Empties frames, pages and links and unloads textures and source; the users stay.
   void clearImageMap();
   bool packImageMap(PackState& state);
   bool loadSourceBitmap();
   void unloadSourceBitmap();
   bool calculateImageMap(PackState& state);
   bool calculateFullImageMap(PackState& state);
   bool calculateKeyImageMap(PackState& state);
   bool calculateCellImageMap(PackState& state);
   bool calculateLinkImageMap(PackState& state);
   void addFrameInput(PackState& state, S32 x, S32 y, S32 width, S32 height) const;
   bool validateFrames(PackState& state);
   // Page packing (o2dImageMapPacking.cpp).
   void calculateTexturePages(PackState& state);
   void calculatePageSize(PackState& state, U32& width, U32& height, U32& frames);
   U32 placePageFrames(PackState& state, TexturePage& page);
   void reportPacking() const;
   bool loadTextures();
   void unloadTextures();
   // What covers each page: its gaps and its frames read from the source.
   std::vector<std::vector<o2dPagePiece>> pagePieces(const GBitmap& source) const;
   void dumpPages(const GBitmap& source, const std::vector<std::vector<o2dPagePiece>>& pieces) const;
   void applyFilterMode(FilterMode mode);
   // The frame a clamped index names, null for a map without frames.
   const Frame* findFrame(U32 frame) const;
   // The member map of a LINK frame, null when it is gone.
   o2dImageMapDatablock* linkMember(const Frame& frame) const;

   // Fields.
   StringTableEntry mImageName;
   S32 mImageMode = CellMode;
   S32 mFrameCountField = -1;
   S32 mFilterMode = FilterSmooth;
   bool mFilterPad = true;
   bool mPreferPerf = true;
   bool mCellRowOrder = true;
   S32 mCellOffsetX = 0;
   S32 mCellOffsetY = 0;
   S32 mCellStrideX = 0;
   S32 mCellStrideY = 0;
   S32 mCellCountX = -1;
   S32 mCellCountY = -1;
   S32 mCellWidth = 0;
   S32 mCellHeight = 0;
   StringTableEntry mLinkImageMaps;
   bool mPreload = true;
   bool mAllowUnload = false;
   bool mForce16Bit = false;
   ColorI mMountColor = ColorI(255, 0, 255, 255);
   bool mUseMountColor = false;
   Vector<Point2F> mFrameMountList;
   bool mToolUpdateWH = true;

   // Run-time state.
   GBitmap* mSourceBitmap = nullptr;
   U32 mSourceWidth = 0;
   U32 mSourceHeight = 0;
   U32 mMaxTextureSize = 0;
   std::vector<SimObjectPtr<o2dImageMapDatablock>> mLinkedMaps;
   // The members whose textures a LINK map holds while it has users.
   std::vector<SimObjectPtr<o2dImageMapDatablock>> mHeldMembers;
   U32 mTextureEventKey = 0;
   bool mTextureEventRegistered = false;
   U32 mTextureUsers = 0;
   bool mTexturesLoaded = false;
   bool mTexturesBuiltOnce = false;
   std::vector<Frame> mFrames;
   std::vector<TexturePage> mPages;
   U32 mFrameCount = 0;
   U32 mErrorCode = 0;
   U32 mUnusedTexels = 0;
   U32 mTotalTexels = 0;
   U32 mIterations = 0;
   F32 mSecondsTaken = 0.0f;
};

// The hold every user keeps on an image map: it empties itself when the map is deleted and
// counts as a texture user while it points at the map.
class o2dImageMapPtr
{
public:
   o2dImageMapPtr() = default;
   o2dImageMapPtr(const o2dImageMapPtr&) = delete;
   o2dImageMapPtr& operator=(const o2dImageMapPtr&) = delete;
   ~o2dImageMapPtr() { set(nullptr); }

   // The same map changes nothing.
   o2dImageMapPtr& operator=(o2dImageMapDatablock* datablock)
   {
      set(datablock);
      return *this;
   }
   o2dImageMapDatablock* getObject() const { return mDatablock.getObject(); }
   o2dImageMapDatablock* operator->() const { return getObject(); }
   operator o2dImageMapDatablock*() const { return getObject(); }

private:
   void set(o2dImageMapDatablock* datablock);

   SimObjectPtr<o2dImageMapDatablock> mDatablock;
};

// Console type of fields that hold an image map.
extern S32 Typeo2dImageMapDatablockPtr;
