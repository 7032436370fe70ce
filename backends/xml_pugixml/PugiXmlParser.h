#pragma once
// The XML parser on pugixml. Documents are parsed without entity or DTD processing beyond the
// predefined character entities, so nothing in a document reaches outside it.

#include <memory>

#include "platform/xml.h"

namespace tf {

std::unique_ptr<XmlParser> MakePugiXmlParser();

}  // namespace tf
