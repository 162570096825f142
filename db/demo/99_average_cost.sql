SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The demo's documents were posted file by file, not in the order of their
-- dates (the purchase history comes after this month's sales), and the
-- average cost moves in the order documents are posted. Last of all, each
-- item's average cost is set to what its card replays in date order, as
-- "Update HPP" would, so that the card and the item agree.

CALL stk_HargaAvgUlang(NULL);

-- The demo's invoices, returns and payments were written as rows: what
-- settled each invoice is counted once they all stand, as the saves keep it.
CALL mtr_HitungDilunasi(NULL);
