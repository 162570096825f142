SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION';

-- A recipe line in a larger unit keeps its conversion factor to the item's
-- base unit, so that a production result made from it moves Jml x Konv base
-- units and costs the average x Konv per unit of the line.
ALTER TABLE tm_produk_d ADD COLUMN IF NOT EXISTS Konv DECIMAL(19,4) NULL DEFAULT 1 AFTER Satuan;
