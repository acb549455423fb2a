#include "ZORRscCatalog.h"

struct ZORRscCatalog::Content {
  std::vector<ZORRscDiagnostic> diagnostics;
};

ZORRscCatalog::ZORRscCatalog() : content_(new Content) {}
ZORRscCatalog::~ZORRscCatalog() { delete content_; }
int ZORRscCatalog::LoadRscCatalog(const ZORString&, const ZORString&) { return 0; }
int ZORRscCatalog::GetCatalogKeys(ZORListValZORString& keys) const {
  keys.RemoveAll();
  return 0;
}
int ZORRscCatalog::GetCatalogRsc(const ZORString&, ZORString&, const void*, int) const { return 0; }
void ZORRscCatalog::UnloadRscCatalog(const ZORString&) {}
const std::vector<ZORRscDiagnostic>& ZORRscCatalog::GetDiagnostics() const { return content_->diagnostics; }
