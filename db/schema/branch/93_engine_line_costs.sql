SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- A sale or issue line stored without a cost takes the item's average at
-- save (triggers/branch/32_line_costs.sql fills a NULL cost). The cost
-- columns of the sale lines defaulted to 0, so an insert that left the
-- column out stored a cost of 0 and its journal booked no cost of goods:
-- with no default of their own, such an insert gives NULL, which the
-- trigger fills. A cost the caller gives, 0 included, is stored as given.
ALTER TABLE tr_jualr_d ALTER COLUMN HargaAvg SET DEFAULT NULL;
ALTER TABLE tr_jual_d ALTER COLUMN HargaAvg SET DEFAULT NULL;
ALTER TABLE tr_jualrakitan_d ALTER COLUMN HargaAvg SET DEFAULT NULL;
ALTER TABLE tr_bbKeluar_d ALTER COLUMN HargaAvg SET DEFAULT NULL;
