SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Recounts the FIFO remainders of the office-inventory items whose lines
-- changed (tb_fifo_kotor), every 10 seconds, in a transaction of its own.

DELIMITER $$

CREATE OR REPLACE EVENT ev_HitungFifoInventaris
ON SCHEDULE EVERY 10 SECOND
ON COMPLETION PRESERVE
ENABLE
DO BEGIN
  DECLARE EXIT HANDLER FOR SQLEXCEPTION ROLLBACK;
  START TRANSACTION;
  CALL HitungFifoKotor();
  COMMIT;
END$$

DELIMITER ;
