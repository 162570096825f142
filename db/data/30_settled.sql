SET sql_mode='NO_ENGINE_SUBSTITUTION';

-- The settled amount each invoice keeps (schema/branch/94_engine_settled.sql),
-- counted once for the invoices stored before it was kept.
CALL mtr_HitungDilunasi(NULL);
