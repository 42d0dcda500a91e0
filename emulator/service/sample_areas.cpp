/*
 * Supplies a fixed table of sample areas, each a code and its name in five languages. It is built
 * on the first call, and each call returns a reference to that same table.
 */
#include "sample_areas.h"

namespace kiro::emu {

const std::vector<Area>& SampleAreas()
{
    static const std::vector<Area> areas = {
        {"A01", {"北部平原", "Northern Plains", "북부 평원", "北部平原", "北部平原"}},
        {"A02", {"東部高原", "Eastern Highlands", "동부 고원", "东部高原", "東部高原"}},
        {"A03", {"西海岸", "Western Coast", "서해안", "西海岸", "西海岸"}},
        {"A04", {"南部湖水地方", "Southern Lakes", "남부 호수 지방", "南部湖区", "南部湖區"}},
        {"A05", {"松ノ谷", "Pine Valley", "소나무 계곡", "松谷", "松谷"}},
        {"A06", {"遠方諸島", "Far Islands", "먼 섬 지역", "远方群岛", "遠方群島"}},
        {"A07", {"中央盆地", "Central Basin", "중앙 분지", "中央盆地", "中央盆地"}},
    };
    return areas;
}

}  // namespace kiro::emu
