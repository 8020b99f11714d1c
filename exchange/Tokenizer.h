// The token table of the reader.
#pragma once
